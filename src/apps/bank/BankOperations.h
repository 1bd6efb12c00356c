#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Prefab.h"
#include "host/ui/Sprite.h"
#include "story/AppCallbackEvent.h"

namespace host {
class Label;
class Object;
class Polyline;
class RectTransform;
}  // namespace host

// Applies bank changes: from a callback's listener, or directly (the ending's help). A change is
// written to the bank history, the newest page is reloaded, and the subscribers are told the amount.
// The balance is never kept here: the profile sums the loaded activities. Also draws the app's
// balance label, activity list and balance graph.
class BankOperations : public host::SingleInstance<BankOperations> {
public:
    // The argument of the addBankActivity listener: {amount as decimal text, activity summary}.
    using ActivityArg = std::vector<std::string>;
    static constexpr const char* kAddBankActivity = "addBankActivity";

    // One change about to be written.
    struct BankingHistory {
        BankingHistory(std::string activitySummary_, float activityAmount_, float balance_)
            : activitySummary(std::move(activitySummary_)),
              activityAmount(activityAmount_),
              balance(balance_) {}
        std::string activitySummary;
        float activityAmount;
        float balance;  // after the change
    };

    // Where the graph's value range lies: values from bottom to bottom + span, in whole units.
    struct GraphScale {
        int unit = 1;
        float bottom = 0;
        float span = 0;
    };

    // Set in the scene.
    host::RectTransform* activityContainer = nullptr;
    host::Prefab activity;  // a list entry: "Panel/MiddlePanel/Description/<label>",
                            // "Panel/Icon/IconMask/OriginalIcon"
    // The graph area's top-right and bottom-left corners, as local positions in the space the
    // line's points are given in.
    host::RectTransform* graphMaxBound = nullptr;
    host::RectTransform* graphMinBound = nullptr;
    host::Object* graphLine = nullptr;  // carries the Polyline
    // Anchored to the graph's bottom: its height puts its top edge on the zero line.
    host::RectTransform* StencilBox = nullptr;
    host::SpritePtr up_arrow, down_arrow;
    host::Color gainColor = host::Color::Black(), lossColor = host::Color::Black();
    host::Color balanceColor = host::Color::Black();  // the balance label's colour while not negative
    float maxXSize = 160;                             // the widest step between two points
    int xSepCount = 6;
    int ySepCount = 7;  // horizontal grid lines; the range spans ySepCount − 1 units. Above 3.
    std::vector<host::Object*> xSeparator, ySeparator;
    host::Label* AmountText = nullptr;

    // Fired after every change with its amount; the home-screen widget subscribes.
    std::vector<std::function<void(float)>> OnBankAmountUpdated;
    // The list entries shown, in creation order (newest first).
    std::vector<host::Object*> BankActList;

    void Init() {}

    // The listener. A wrong argument, or an amount that is not a number, is logged and the change
    // is dropped; nothing is rethrown, so the story goes on.
    void addBankActivity(const EventData& args);
    AppCallbackEvent::Listener addBankActivityListener();

    void updateAmount(float amt, const std::string& summary);
    void WriteActivityToDb(const BankingHistory& data);

    // The app opens: the balance label shows the current balance.
    void onShow();
    // One list entry at the end of the list: the summary and an up arrow, or a down arrow for
    // money spent.
    void showActivity(const std::string& act, float amt);
    // Destroys the entries at once, the last first.
    void ClearBankActList();
    // The line through the balances, oldest first, scaled into the graph area, and the zero line.
    void ShowGraph(const std::vector<float>& amounts);
    // Clears the separators; draws nothing.
    void DrawLabel();

    // The value range for these points with ySepCount grid lines: zero always lies inside it.
    static GraphScale ScaleFor(const std::vector<float>& points, int ySepCount);

protected:
    void Start() override;

private:
    // With a NotificationController: an "AmountChange" banner under the app's banner count, which
    // then grows by one, and the bank sound.
    void PushAmountChangeBanner(float amt, const std::string& summary);
    void ShowBalance();

    host::Polyline* m_line = nullptr;
};
