#include "apps/bank/BankOperations.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "apps/bank/BankAppController.h"
#include "database/AppDataManager.h"
#include "database/BankDataDesc.h"
#include "database/NumberText.h"
#include "host/Log.h"
#include "notifications/NotificationController.h"
#include "notifications/templates/AmountChange_3.h"
#include "shell/AudioManager.h"
#include "story/Profile.h"

void BankOperations::Awake() { Instance = this; }

void BankOperations::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

AppCallbackEvent::Listener BankOperations::addBankActivityListener() {
    return AppCallbackEvent::Make(this, kAddBankActivity, &BankOperations::addBankActivity);
}

void BankOperations::addBankActivity(const EventData& args) {
    try {
        std::optional<ActivityArg> arg = args.GetEventData<ActivityArg>(this, kAddBankActivity);
        if (!arg) throw std::invalid_argument("No bank change was given");
        if (arg->size() != 2) throw std::invalid_argument("Length of the incoming array is not 2");
        float amt = DataBank::ParseFloat((*arg)[0]);
        const std::string& activity = (*arg)[1];
        updateAmount(amt, activity);
        PushAmountChangeBanner(amt, activity);
    } catch (const std::exception& e) {
        host::Log::Error(e.what());
    }
}

void BankOperations::updateAmount(float amt, const std::string& activity) {
    if (!Profile::Instance) throw std::logic_error("A bank change needs the active profile");
    float before = Profile::Instance->getAmountInBank();
    WriteActivityToDb(BankingHistory(activity, amt, before + amt));
    BankAppController* app = BankAppController::Instance;
    if (app) app->RequestLatestBankActivities();
    // A subscriber may subscribe or leave while being told; tell the ones there now.
    auto subscribers = OnBankAmountUpdated;
    for (auto& subscriber : subscribers)
        if (subscriber) subscriber(amt);
    if (app && app->IsShowBeforeTransition()) app->ShowActivity();
}

void BankOperations::WriteActivityToDb(const BankingHistory& data) {
    auto row = std::make_shared<BankDataDesc>(-1, DataBank::FormatFloat(data.activityAmount),
                                              data.activitySummary, DataBank::FormatFloat(data.balance));
    AppDataManager::SetData(AppDataManager::Protocol::BANK_WRITE_TO_HISTORY, {row});
}

void BankOperations::PushAmountChangeBanner(float amt, const std::string& activity) {
    NotificationController* banners = NotificationController::Instance;
    if (!banners) return;
    BankAppController* app = BankAppController::Instance;
    if (!app) throw std::logic_error("No BankAppController to count the bank banners");
    std::unique_ptr<NotificationData> data = banners->CreateDataInstance(Utility::Bank, "AmountChange");
    auto* amountChange = dynamic_cast<AmountChange_3_NotificationData*>(data.get());
    if (!amountChange) throw std::logic_error("No AmountChange banner for the bank");
    amountChange->amount = amt;
    amountChange->summary = activity;
    banners->PushNotification(*amountChange, std::to_string(app->NotificationCount));
    ++app->NotificationCount;
    if (AudioManaging::AudioManager::Instance)
        AudioManaging::AudioManager::Instance->Play(AudioManaging::AudioEnum::Bank_Notifi);
}
