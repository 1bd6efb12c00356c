#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "story/AppCallbackEvent.h"

// Applies bank changes: from a callback's listener, or directly (the ending's help). A change is
// written to the bank history, the newest page is reloaded, and the subscribers are told the amount.
// The balance is never kept here: the profile sums the loaded activities.
class BankOperations : public host::Component {
public:
    static inline BankOperations* Instance = nullptr;

    // The argument of the addBankActivity listener: {amount as decimal text, activity summary}.
    using ActivityArg = std::vector<std::string>;
    static constexpr const char* kAddBankActivity = "addBankActivity";

    // One change about to be written.
    struct BankingHistory {
        BankingHistory(std::string activitySummary, float activityAmount, float balance)
            : activitySummary(std::move(activitySummary)), activityAmount(activityAmount), balance(balance) {}
        std::string activitySummary;
        float activityAmount;
        float balance;  // after the change
    };

    // Fired after every change with its amount; the home-screen widget subscribes.
    std::vector<std::function<void(float)>> OnBankAmountUpdated;

    void Init() {}

    // The listener. A wrong argument, or an amount that is not a number, is logged and the change
    // is dropped; nothing is rethrown, so the story goes on.
    void addBankActivity(const EventData& args);
    AppCallbackEvent::Listener addBankActivityListener();

    void updateAmount(float amt, const std::string& activity);
    void WriteActivityToDb(const BankingHistory& data);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // With a NotificationController: an "AmountChange" banner under the app's banner count, which
    // then grows by one, and the bank sound.
    void PushAmountChangeBanner(float amt, const std::string& activity);
};
