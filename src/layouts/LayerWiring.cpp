/*
 * Fills callback slots in the story, shell and notification code with functions that reach the
 * bank, the circle, the banners and the settings. Nearly all of them look up their target when
 * they are called, not when they are wired, so wiring works before those objects exist and
 * survives their being replaced. When a target is absent, the function returns false or does
 * nothing.
 */
#include "layouts/LayerWiring.h"

#include <algorithm>

#include "apps/bank/BankAppController.h"
#include "apps/bank/BankDataManager.h"
#include "apps/bank/BankOperations.h"
#include "apps/circle/TeamAppController.h"
#include "apps/circle/TeamDataManager.h"
#include "apps/circle/TeamOperations.h"
#include "host/Instance.h"
#include "host/ui/Label.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "notifications/NotificationController.h"
#include "notifications/templates/GameEnd_5.h"
#include "shell/ActivityAppController.h"
#include "start/SettingAppController.h"
#include "start/StorageNotice.h"
#include "story/DbBehaviourModule.h"
#include "story/EndingManager.h"
#include "story/Profile.h"
#include "story/SituationLoader.h"

namespace {

// The card over the whole screen; New game stays within reach when the saved game is unreadable.
StorageNotice::Parts StorageNoticeLook(host::Object* root) {
    // The shade is created before the card, so the card is drawn over it.
    StorageNotice::Parts parts;
    parts.shade = LayoutKit::Box("Shade", root, 0, 0, 1080, 2160);
    // Replaces the fixed 1080 by 2160 box, so the shade follows the size of its root.
    LayoutKit::Stretch(parts.shade);
    LayoutKit::Face(parts.shade, host::Color(0, 0, 0, 0.55f));
    parts.card = LayoutKit::Box("Card", root, 90, 520, 900, 560);
    LayoutKit::Fill("Surface", parts.card, Palette::Surface, 36);
    LayoutKit::Text("Title", parts.card, "Saved game", 60, 48, 780, 70,
                    {.size = 48, .bold = true, .colour = Palette::TextPrimary});
    // Left empty here and handed back through parts for the text to be filled in. The box ends at
    // 140 + 380 = 520, which leaves 40 above the card's lower edge.
    parts.text = LayoutKit::Text("Message", parts.card, "", 60, 140, 780, 380,
                                 {.size = 38, .colour = Palette::TextSecondary, .singleLine = false});
    return parts;
}

void WireBank() {
    SituationLoader::AddBankChange = [](AppCallback& cb, const std::string& amount,
                                        const std::string& summary) {
        // False tells the caller that there is no bank and that no listener was added.
        BankOperations* ops = BankOperations::Instance;
        if (!ops) return false;
        SituationLoader::AddListener(cb, ops->addBankActivityListener(),
                                     BankOperations::ActivityArg{amount, summary});
        return true;
    };
    // Adds to the amount passed in and does not reset it: starting at 100, activities of -30 and
    // 50 give 120. Without a bank the amount stays as it was, with no signal to the caller.
    Profile::BankActivities = [](float& amount) {
        const BankAppController* app = BankAppController::Instance;
        if (const ::BankDataManager* bank = app ? app->BankDataManager : nullptr)
            for (int i = 0; i < bank->GetBankActivityCount(); ++i) amount += bank->GetBankActivity(i)->amount;
    };
    // Calls updateAmount directly, where AddBankChange above attaches a listener to a callback.
    EndingManager::PayToBank = [](float amount, const std::string& summary) {
        BankOperations* ops = BankOperations::Instance;
        if (!ops) return false;
        ops->updateAmount(amount, summary);
        return true;
    };
}

void WireCircle() {
    SituationLoader::AddCircleChange = [](AppCallback& cb, const std::string& member,
                                          const std::string& message, const std::string& value) {
        TeamOperations* ops = TeamOperations::Instance;
        if (!ops) return false;
        SituationLoader::AddListener(cb, ops->addTeamActivityListener(),
                                     TeamOperations::ActivityArg{member, message, value});
        return true;
    };
    // Replays the activities in index order onto the list passed in. Only the sign of the value
    // counts: from {A, B}, the entries B -1 and C +2 give {A, C}, with C added once. A zero
    // changes nothing. Names are not checked for duplicates, so a member added twice is listed
    // twice and one negative entry removes just the first.
    Profile::TeamActivities = [](std::vector<std::string>& members) {
        const TeamAppController* app = TeamAppController::Instance;
        const ::TeamDataManager* team = app ? app->TeamDataManager : nullptr;
        if (!team) return;
        for (int i = 0; i < team->GetTeamActivityCount(); ++i) {
            const auto* activity = team->GetTeamActivity(i);
            if (activity->value < 0) {
                auto it = std::find(members.begin(), members.end(), activity->member);
                // Removing a name that is not listed is ignored; calling erase on end() would be
                // undefined behaviour.
                if (it != members.end()) members.erase(it);
            } else if (activity->value > 0) {
                members.push_back(activity->member);
            }
        }
    };
}

}  // namespace

void WireLayers() {
    WireBank();
    WireCircle();
    // True means init was handed over to run once the profile is ready. False covers both no
    // profile and one already initialised; init is then neither kept nor run here, so that is left
    // to the caller.
    AppController::WaitForProfile = [](std::function<void()> init) {
        Profile* profile = Profile::Instance;
        if (!profile || profile->Initialized()) return false;
        profile->WhenInitialized(std::move(init));
        return true;
    };
    ActivityAppController::HideNotification = [](Utility::App app, const std::string& id) {
        if (NotificationController* banners = NotificationController::Instance)
            banners->HideNotification(app, id);
    };
    EndingManager::Ended = [](bool good) {
        if (SettingAppController* settings = host::Find<SettingAppController>()) settings->EndGame(good);
    };
    GameEnd_5_NotificationView::OpenSummary = [] {
        if (SettingAppController* settings = host::Find<SettingAppController>()) settings->OpenSummary();
    };
    DbBehaviourModule::AttachNotice = &StorageNotice::Attach;
    StorageNotice::Look = &StorageNoticeLook;
}
