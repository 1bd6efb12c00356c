#include "story/EndingManager.h"

#include "apps/bank/BankOperations.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "story/Profile.h"

// The settings app and the banners come with later parts of the phone; until their headers exist
// the ending skips them, as it does when they are absent from the scene.
#if __has_include("start/SettingAppController.h")
#include "start/SettingAppController.h"
#define KEELSTONE_HAS_SETTINGS 1
#endif
#if __has_include("notifications/NotificationController.h")
#include "notifications/NotificationController.h"
#define KEELSTONE_HAS_NOTIFICATIONS 1
#endif

void EndingManager::Awake() { Instance = this; }

void EndingManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void EndingManager::EndPlaythrough() {
    Profile* profile = Profile::Instance;
    if (host::Prefs::GetInt("Ended") <= 0) {
        if (BankOperations::Instance && profile)
            BankOperations::Instance->updateAmount(float(profile->getNumberOfMembers()) * kHelpPerMember,
                                                   kHelpSummary);
        else
            host::Log::Error("EndingManager: no bank or profile, the circle's help is not paid");
    }
    host::Prefs::SetInt("Ended", 1);
    const bool good = profile && profile->getAmountInBank() >= 0;
#ifdef KEELSTONE_HAS_SETTINGS
    if (SettingAppController::Instance) SettingAppController::Instance->EndGame(good);
#else
    (void)good;
#endif
#ifdef KEELSTONE_HAS_NOTIFICATIONS
    if (NotificationController::Instance) {
        auto data = NotificationController::Instance->CreateDataInstance(Utility::Setting, "GameEnd");
        NotificationController::Instance->PushNotification(data, "GameEnd");
    }
#endif
}
