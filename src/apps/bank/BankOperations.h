#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Prefab.h"
#include "host/Ref.h"
#include "host/ui/Sprite.h"
#include "shell/Money.h"
#include "story/Profile.h"

namespace host {
class Label;
class Object;
class Polyline;
class RectTransform;
}  // namespace host

// The bank app's screen side of the ledger: it joins the profile's bank changes while it exists,
// and on each one reloads the newest page, redraws the balance label, list and graph, tells its
// own subscribers and, for a node's change, pushes a banner. The balance is never kept here.
class BankOperations : public host::SingleInstance<BankOperations> {
public:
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
    std::vector<std::function<void(Money::Cents)>> OnBankAmountUpdated;
    // The list entries shown, in creation order (newest first).
    std::vector<host::Object*> BankActList;

    void Init() {}

    // One change, already written: what the app shows of it.
    void OnBankChanged(const Profile::BankChange& change);

    // The app opens: the balance label shows the current balance.
    void onShow();
    // One list entry at the end of the list: the summary and an up arrow, or a down arrow for
    // money spent.
    // `date`, the row's story date, goes where the layout has a "Panel/Date" label; empty hides it.
    void showActivity(const std::string& act, Money::Cents amt, const std::string& date = {});
    // Destroys the entries at once, the last first.
    void ClearBankActList();
    // The line through the balances, oldest first, scaled into the graph area, and the zero line.
    void ShowGraph(const std::vector<float>& amounts);
    // Clears the separators; draws nothing.
    void DrawLabel();

    // The value range for these points with ySepCount grid lines: zero always lies inside it.
    static GraphScale ScaleFor(const std::vector<float>& points, int ySepCount);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // With a NotificationController: an "AmountChange" banner under the app's banner count, which
    // then grows by one, and the bank sound.
    void PushAmountChangeBanner(Money::Cents amt, const std::string& summary);
    void ShowBalance();
    void Join();

    host::Polyline* m_line = nullptr;
    host::Ref<Profile> m_profile;  // whose changes this one hears
    int m_heard = 0;
};
