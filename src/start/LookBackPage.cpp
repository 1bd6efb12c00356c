/*
 * Fills the look-back page from the stored choices and bank changes. Show makes rows for the
 * choices, with LedTo wording what came of them, then turns the bank changes into parallel lists
 * of balances and times. If the story clock gives a date span, TimePoints places the balances by
 * story time as a stepped line; otherwise LinePoints spaces them evenly by order. Both scale
 * heights by Reach, which keeps zero at mid-height.
 */
#include "start/LookBackPage.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "database/StoryCalendar.h"
#include "host/Object.h"
#include "host/Translate.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/Polyline.h"
#include "host/ui/RectTransform.h"
#include "shell/Money.h"
#include "shell/NumberText.h"
#include "shell/ShellArt.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"

namespace {

// Stored numbers; an empty or unreadable one counts as no change.
float Number(const std::string& text) {
    try {
        return text.empty() ? 0.f : DataBank::ParseFloat(text);
    } catch (const std::exception&) {
        return 0.f;
    }
}

// Stored amounts, in whole cents as every other screen reads them.
Money::Cents Amount(const std::string& text) {
    try {
        return text.empty() ? 0 : Money::Parse(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// How far from zero the line reaches: the furthest balance touches the top or the bottom.
float Reach(const std::vector<float>& balances) {
    float reach = 0;
    for (float b : balances) reach = std::max(reach, std::fabs(b));
    // Balances that are all zero would make the callers divide by zero; 1 gives them a flat line
    // at mid-height.
    return reach == 0 ? 1 : reach;
}

std::optional<int64_t> StampOf(const std::map<std::string, std::string>& stamps, const std::string& row) {
    const auto it = stamps.find(row);
    // No stamp for the row gives none, and TimePoints then places that step by its order.
    return it == stamps.end() ? std::nullopt : StoryTime::Parse(it->second);
}

}  // namespace

// Money comes first, then the circle, with a dot between them only when both are present. The bank
// summary is dropped when the amount is zero or unreadable. An empty result makes Show hide the
// line.
std::string LookBackPage::LedTo(const DataBank::ChoiceRecord::Choice& choice) {
    std::string led;
    const Money::Cents money = Amount(choice.bankImpact);
    if (money != 0) {
        led = Money::FormatChange(money);
        if (!choice.bankSummary.empty()) led += " " + choice.bankSummary;
    }
    if (!choice.member.empty()) {
        // The sign picks the sentence: above zero joined, below zero left. Zero, which also stands
        // for an empty or unreadable value, says the member wrote.
        const float value = Number(choice.memberValue);
        const std::string act = value > 0   ? _("{name} joined your circle")
                                : value < 0 ? _("{name} left your circle")
                                            : _("{name} wrote to you");
        led += (led.empty() ? "" : "  \u00B7  ") + host::FillIn(act, {{"name", choice.member}});
    }
    return led;
}

std::vector<std::pair<float, float>> LookBackPage::LinePoints(const std::vector<float>& balances, float width,
                                                              float height) {
    std::vector<std::pair<float, float>> points;
    if (balances.empty()) return points;
    // With balances 200 and -50 the reach is 200, so at a height of 100 they land at 100 and 37.5.
    const float reach = Reach(balances);
    // Four balances over a width of 300 lie 100 apart. A single one has no interval to divide by,
    // so its step is 0.
    const float step = balances.size() > 1 ? width / float(balances.size() - 1) : 0;
    for (size_t i = 0; i < balances.size(); ++i)
        points.emplace_back(step * float(i), height / 2 + balances[i] / reach * height / 2);
    // One point draws no line, so the balance is repeated at the right edge.
    if (balances.size() == 1) points.emplace_back(width, points[0].second);
    return points;
}

std::vector<std::pair<float, float>> LookBackPage::TimePoints(const std::vector<Step>& steps, int64_t from,
                                                              int64_t to, float width, float height) {
    std::vector<std::pair<float, float>> points;
    if (steps.empty()) return points;
    std::vector<float> balances;
    for (const Step& s : steps) balances.push_back(s.balance);
    const float reach = Reach(balances);
    // At least 1, so a span that starts and ends at the same moment does not divide by zero.
    const double span = std::max<int64_t>(1, to - from);
    // Stamps outside the span are held at its edges. With a span from 1000 to 2000 and a width of
    // 400, a stamp of 1250 lies at 100.
    auto xOf = [&](int64_t at) { return float(std::clamp(double(at - from) / span, 0.0, 1.0)) * width; };
    // Each step's x: its time, or spread by order between the stamped steps around it.
    std::vector<float> xs(steps.size());
    size_t i = 0;
    while (i < steps.size()) {
        if (steps[i].at) {
            // Never left of the step before, so a stamp out of order cannot make the line run
            // backwards.
            xs[i] = std::max(i ? xs[i - 1] : 0.f, xOf(*steps[i].at));
            ++i;
            continue;
        }
        // Finds the end of a run of unstamped steps; next is the first stamped step after it, or
        // the end of the list.
        size_t next = i;
        while (next < steps.size() && !steps[next].at) ++next;
        const float left = i ? xs[i - 1] : 0.f;
        const float right = next < steps.size() ? std::max(left, xOf(*steps[next].at)) : width;
        // Shares the room between left and right evenly. Two unstamped steps between x 20 and x 80
        // get 40 and 60. A run that opens the list has no step on its left, so its first step sits
        // at 0 itself: two steps before x 80 get 0 and 40.
        for (size_t k = i; k < next; ++k)
            xs[k] = left + (right - left) * float(k - i + (i ? 1 : 0)) / float(next - i + (i ? 1 : 0));
        i = next;
    }
    auto y = [&](float b) { return height / 2 + b / reach * height / 2; };
    for (size_t k = 0; k < steps.size(); ++k) {
        // The old balance is carried to the new x before the new one is drawn there, which makes
        // stairs instead of slopes. Balances of 100 at x 0 and 40 at x 50 run flat at 100 up to
        // 50, then drop straight down.
        if (k) points.emplace_back(xs[k], y(steps[k - 1].balance));
        points.emplace_back(xs[k], y(steps[k].balance));
    }
    // The last balance holds until the end of the span.
    points.emplace_back(width, y(steps.back().balance));
    return points;
}

void LookBackPage::Show() {
    // Rows of an earlier call are removed first, so showing the page again does not list the
    // choices twice.
    for (host::Object* o : m_rows) host::DestroyImmediate(o);
    m_rows.clear();
    const std::vector<DataBank::ChoiceRecord::Choice> choices = DataBank::ChoiceRecord::Read();
    const auto choiceStamps = DataBank::StoryCalendar::Stamps("ChoiceHistory");
    if (emptyNote) emptyNote->SetActive(choices.empty());
    if (list)
        for (const auto& choice : choices) {
            host::Object* made = host::Instantiate(row, list->gameObject());
            if (!made) continue;
            const std::string when = StoryClock::StampAs(choiceStamps, choice.row, StoryTime::ShortDate);
            if (host::Object* o = made->Find("When")) {
                ShellArt::SetText(o->GetComponent<host::Label>(), when);
                o->SetActive(!when.empty());
            }
            if (host::Object* o = made->Find("Reply"))
                ShellArt::SetText(o->GetComponent<host::Label>(), "\u201C" + choice.label + "\u201D");
            const std::string led = LedTo(choice);
            if (host::Object* o = made->Find("Led")) {
                ShellArt::SetText(o->GetComponent<host::Label>(), led);
                o->SetActive(!led.empty());
            }
            m_rows.push_back(made);
        }

    // The opening balance, then the balance after each change.
    // The opening balance stands from the start of the story.
    std::vector<Money::Cents> balances;
    // Kept at the same length as balances, since the plot pairs the two by index.
    std::vector<std::optional<int64_t>> times;
    const auto bankStamps = DataBank::StoryCalendar::Stamps("BankHistory");
    for (const auto& step : DataBank::ChoiceRecord::BankSteps()) {
        const Money::Cents after = Amount(step.balance);
        if (balances.empty()) {
            // Worked back from the first change: a balance of 700 after an impact of -300 means
            // the story opened with 1000. The lists therefore hold one entry more than there are
            // changes.
            balances.push_back(after - Amount(step.impact));
            times.push_back(std::nullopt);
        }
        balances.push_back(after);
        times.push_back(StampOf(bankStamps, step.row));
    }
    // Floating point is used for the plot only; the range text below is formatted from the exact
    // cents.
    std::vector<float> dollars;
    for (Money::Cents b : balances) dollars.push_back(float(Money::Dollars(b)));
    if (balanceRange)
        ShellArt::SetText(balanceRange, balances.empty()
                                            ? _("No bank changes yet")
                                            : host::FillIn(_("From {start} to {end}"),
                                                           {{"start", Money::Format(balances.front())},
                                                            {"end", Money::Format(balances.back())}}));
    // Over story time for a story with dates, else by the order of the changes.
    StoryClock* clock = host::Find<StoryClock>();
    std::optional<std::pair<int64_t, int64_t>> span =
        clock ? StoryClock::Span(clock->calendar()) : std::nullopt;
    if (span) {
        // Ends the span at the story's present, kept within its dates. It must come before the
        // month names and the plot, which both read the shortened span. The clock cannot be null
        // here, as only a clock gives a span.
        if (const std::optional<int64_t> now = clock->Now())
            span->second = std::clamp(*now, span->first, span->second);
        if (!times.empty()) times.front() = span->first;
    }
    if (months) {
        const bool shown = span.has_value();
        // The height changes only when the months row appears or disappears. Adding it at every
        // call would make the card grow each time the page is shown.
        if (shown != months->activeSelf() && balanceRange && cardHeight) {
            const float grow = shown ? kMonthsRow : -kMonthsRow;
            cardHeight->minHeight += grow;
            cardHeight->preferredHeight += grow;
            // Moved by the same amount as the card grew, and moved back when the row goes.
            host::RectTransform* range = balanceRange->gameObject()->transform();
            range->SetAnchoredPosition(range->anchoredPosition() + host::Vec2{0, -grow});
        }
        months->SetActive(shown);
        if (span && firstMonth && lastMonth) {
            ShellArt::SetText(firstMonth, StoryTime::MonthName(span->first));
            ShellArt::SetText(lastMonth, StoryTime::MonthName(span->second));
        }
    }
    if (balanceLine && plot) {
        const float w = plot->rect().width, h = plot->rect().height;
        std::vector<Step> steps;
        for (size_t i = 0; i < dollars.size(); ++i) steps.push_back({times[i], dollars[i]});
        std::vector<host::Vec2> points;
        for (auto [x, y] :
             span ? TimePoints(steps, span->first, span->second, w, h) : LinePoints(dollars, w, h))
            points.push_back({x, y});
        balanceLine->SetPoints(std::move(points));
    }
}
