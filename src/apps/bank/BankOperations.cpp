/*
 * Keeps the bank screen in step with the profile. Join registers a listener for bank changes, and
 * OnBankChanged then reloads history, tells subscribers, redraws if the app is open and may push a
 * banner. The balance label reads the profile, while the list and graph are fed by
 * BankAppController from the loaded rows. Entries created by showActivity are held in BankActList
 * until ClearBankActList destroys them.
 */
#include "apps/bank/BankOperations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>

#include "apps/bank/BankAppController.h"
#include "database/AppDataManager.h"
#include "database/BankDataDesc.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/Polyline.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationController.h"
#include "notifications/templates/AmountChange_3.h"
#include "shell/AudioManager.h"
#include "shell/Money.h"
#include "shell/NumberText.h"
#include "story/Profile.h"

void BankOperations::Awake() {
    host::SingleInstance<BankOperations>::Awake();
    Join();
}

void BankOperations::Start() {
    // A null line is not final: ShowGraph looks for the Polyline again.
    m_line = graphLine ? graphLine->GetComponent<host::Polyline>() : nullptr;
    // A scene built before the story's gets its profile here.
    if (!m_profile.Get()) Join();
    ShowBalance();
}

// The listener captures a bare this pointer, so it has to be removed before this object goes away.
void BankOperations::OnDestroy() {
    if (Profile* profile = m_profile.Get()) profile->OnBankChange.RemoveListener(m_heard);
    m_profile = {};
    host::SingleInstance<BankOperations>::OnDestroy();
}

// Does nothing while there is no profile, which leaves m_profile empty so that Start tries again.
// Calling it when already joined would register a second listener and lose the first one's handle.
void BankOperations::Join() {
    Profile* profile = host::Find<Profile>();
    if (!profile) return;
    m_profile = host::Ref<Profile>(profile);
    m_heard = profile->OnBankChange.AddListener(
        [this](const Profile::BankChange& change) { OnBankChanged(change); });
}

void BankOperations::OnBankChanged(const Profile::BankChange& change) {
    BankAppController* app = host::Find<BankAppController>();
    // Reloading comes first so that the ShowActivity call below draws rows that include this
    // change.
    if (app) app->RequestLatestBankActivities();
    // A subscriber may subscribe or leave while being told; tell the ones there now.
    auto subscribers = OnBankAmountUpdated;
    for (auto& subscriber : subscribers)
        if (subscriber) subscriber(change.amount);
    // A closed app needs no redraw, since OnShowBeforeTransition draws the balance and the list
    // when it opens.
    if (app && app->IsShowBeforeTransition()) {
        ShowBalance();
        app->ShowActivity();
    }
    if (change.announce) PushAmountChangeBanner(change.amount, change.summary);
}

void BankOperations::PushAmountChangeBanner(Money::Cents amt, const std::string& summary) {
    NotificationController* banners = host::Find<NotificationController>();
    if (!banners) return;
    BankAppController* app = host::Find<BankAppController>();
    // A missing controller is an error only once banners can be shown, because the banner's id
    // comes from the app's own count.
    if (!app) throw std::logic_error("No BankAppController to count the bank banners");
    std::unique_ptr<AmountChange_3_NotificationData> amountChange =
        banners->CreateDataInstance<AmountChange_3_NotificationData>(Utility::Bank);
    if (!amountChange) return;
    amountChange->amount = amt;
    amountChange->summary = summary;
    banners->PushNotification(*amountChange, app->NextNotificationId());
    if (auto* player = host::Find<AudioManaging::AudioManager>())
        player->Play(AudioManaging::AudioEnum::Bank_Notifi);
}

void BankOperations::ShowBalance() {
    if (!AmountText) return;
    const Profile* profile = host::Find<Profile>();
    const Money::Cents balance = profile ? profile->getAmountInBank() : 0;
    AmountText->SetText(Money::Format(balance));
    AmountText->SetColor(balance < 0 ? lossColor : balanceColor);
}

void BankOperations::onShow() { ShowBalance(); }

void BankOperations::showActivity(const std::string& act, Money::Cents amt, const std::string& date) {
    host::Object* entry =
        host::Instantiate(activity, activityContainer ? activityContainer->gameObject() : nullptr);
    if (!entry) return;  // a scene without the template
    entry->SetActive(true);
    if (host::Object* description = entry->Find("Panel/MiddlePanel/Description");
        description && description->childCount() > 0)
        if (auto* label = description->GetChild(0)->GetComponent<host::Label>()) label->SetText(act);
    // An amount of exactly 0 gets the up arrow and, below, the gain colour.
    if (host::Object* icon = entry->Find("Panel/Icon/IconMask/OriginalIcon"))
        if (auto* image = icon->GetComponent<host::Image>())
            image->SetSprite(amt < 0 ? down_arrow : up_arrow);
    // The layout may give each entry its amount too, in the money colours of the arrows.
    if (host::Object* amount = entry->Find("Panel/Amount"))
        if (auto* label = amount->GetComponent<host::Label>()) {
            label->SetText(Money::FormatChange(amt));
            label->SetColor(amt < 0 ? lossColor : gainColor);
        }
    if (host::Object* when = entry->Find("Panel/Date")) {
        if (auto* label = when->GetComponent<host::Label>()) label->SetText(date);
        when->SetActive(!date.empty());
    }
    // Recorded even if some labels were not found, so that ClearBankActList can still destroy the
    // entry.
    BankActList.push_back(entry);
}

void BankOperations::ClearBankActList() {
    for (auto it = BankActList.rbegin(); it != BankActList.rend(); ++it) host::DestroyImmediate(*it);
    BankActList.clear();
}

// Picks a grid unit, then places the range so that spare units are split below and above the data.
// For points -40 and 320 with 7 grid lines, spread is 360, m is 9 and unit is 90; spare is (540 -
// 360) / 90 = 2 and base is 0, so bottom is -90 and span 540, covering -90 to 450.
BankOperations::GraphScale BankOperations::ScaleFor(const std::vector<float>& points, int ySepCount) {
    if (ySepCount <= 3) throw std::invalid_argument("The bank graph needs more than 3 grid lines");
    // Both start at 0, so the range always shows where the balance turns negative.
    double mx = 0, mn = 0;
    for (float p : points) {
        mx = std::max(mx, double(p));
        mn = std::min(mn, double(p));
    }
    double spread = mx - mn;
    double m = spread / (ySepCount - 3) / 10;
    GraphScale scale;
    // Steps are 1, 5 or a multiple of 10: with 7 grid lines a spread of 3 gives 1, 12 gives 5 and
    // 50 gives 20. The unit is at least spread / (ySepCount - 3), which leaves two or more units
    // spare.
    scale.unit = m > 0.5 ? 10 * int(std::ceil(m)) : m > 0.1 ? 5 : 1;
    const int64_t unit = scale.unit;
    // Integer divisions, truncating toward zero, as the grid is counted in whole units.
    int64_t spare = ((ySepCount - 1) * unit - int64_t(std::ceil(spread))) / unit;
    // Truncation can put base above the lowest point, as -40 / 90 gives 0. Lowering it by spare /
    // 2, at least one unit, brings that point back inside the range.
    int64_t base = int64_t(std::floor(mn)) / unit;
    scale.bottom = float(unit * (base - spare / 2));
    scale.span = float(unit * (ySepCount - 1));
    return scale;
}

void BankOperations::ShowGraph(const std::vector<float>& amounts) {
    if (!graphMaxBound || !graphMinBound) return;  // a scene without the graph
    const host::Vec3 low = graphMinBound->localPosition(), high = graphMaxBound->localPosition();
    const float W = high.x - low.x, H = high.y - low.y;
    host::Log::Info("Graph height: " + DataBank::FormatFloat(H));
    const size_t n = amounts.size();
    if (n == 0) return;
    // Few points keep the maximum step and fill only part of the width: with W at 640, 2 points
    // are 160 apart and 8 points are 80 apart.
    const float xStep = std::min(maxXSize, W / float(n));
    const GraphScale scale = ScaleFor(amounts, ySepCount);
    host::Log::Info("List size: " + std::to_string(n));
    if (!m_line && graphLine) m_line = graphLine->GetComponent<host::Polyline>();
    if (m_line)
        for (size_t i = 0; i < n; ++i) {
            // The count must cover index i before the point is set. Restarting from 1 also drops
            // leftover points when the previous line was longer.
            m_line->SetPositionCount(int(i) + 1);
            m_line->SetPosition(
                int(i), low + host::Vec3(xStep * float(i), H * (amounts[i] - scale.bottom) / scale.span, 0));
        }
    // This is the height of value 0 by the same formula as the points: with bottom -90, span 540
    // and H at 270 it is 45.
    if (StencilBox) StencilBox->SetHeight(H * (0 - scale.bottom) / scale.span);
}

void BankOperations::DrawLabel() {
    for (host::Object* o : xSeparator)
        if (o) host::DestroyImmediate(o);
    for (host::Object* o : ySeparator)
        if (o) host::DestroyImmediate(o);
    ySeparator.clear();
    // Clamped first, as a negative count converted to size_t would become enormous.
    xSeparator.assign(size_t(std::max(0, xSepCount)), nullptr);
}
