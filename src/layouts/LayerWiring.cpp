/*
 * Plugs functions into static slots of the app, story and notification classes, and gives the
 * storage notice its look. The lambdas find their target when they are called rather than when
 * they are wired, because no scene has been built yet. If the target is absent, the hide, ending
 * and summary calls do nothing.
 */
#include "layouts/LayerWiring.h"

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

namespace {

// The card over the whole screen; New game stays within reach when the saved game is unreadable.
StorageNotice::Parts StorageNoticeLook(host::Object* root) {
    StorageNotice::Parts parts;
    parts.shade = LayoutKit::Box("Shade", root, 0, 0, 1080, 2160);
    // Replaces the 1080 × 2160 given to Box, so the shade follows the root's real size.
    LayoutKit::Stretch(parts.shade);
    LayoutKit::Face(parts.shade, host::Color(0, 0, 0, 0.55f));
    parts.card = LayoutKit::Box("Card", root, 90, 520, 900, 560);
    LayoutKit::Fill("Surface", parts.card, Palette::Surface, 36);
    LayoutKit::Text("Title", parts.card, "Saved game", 60, 48, 780, 70,
                    {.size = 48, .bold = true, .colour = Palette::TextPrimary});
    parts.text = LayoutKit::Text("Message", parts.card, "", 60, 140, 780, 380,
                                 {.size = 38, .colour = Palette::TextSecondary, .singleLine = false});
    return parts;
}

}  // namespace

void WireLayers() {
    // True means the profile exists but isn't initialized yet, and `init` has been moved into it
    // to run later. False means `init` was not kept or run here, either because there is no
    // profile or because it is ready.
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
