#include "start/LookBackPage.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "host/Object.h"
#include "host/Translate.h"
#include "host/ui/Label.h"
#include "host/ui/Polyline.h"
#include "host/ui/RectTransform.h"
#include "shell/Money.h"
#include "shell/NumberText.h"
#include "shell/ShellArt.h"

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

}  // namespace

std::string LookBackPage::LedTo(const DataBank::ChoiceRecord::Choice& choice) {
    std::string led;
    const Money::Cents money = Amount(choice.bankImpact);
    if (money != 0) {
        led = Money::FormatChange(money);
        if (!choice.bankSummary.empty()) led += " " + choice.bankSummary;
    }
    if (!choice.member.empty()) {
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
    float reach = 0;
    for (float b : balances) reach = std::max(reach, std::fabs(b));
    if (reach == 0) reach = 1;
    const float step = balances.size() > 1 ? width / float(balances.size() - 1) : 0;
    for (size_t i = 0; i < balances.size(); ++i)
        points.emplace_back(step * float(i), height / 2 + balances[i] / reach * height / 2);
    if (balances.size() == 1) points.emplace_back(width, points[0].second);
    return points;
}

void LookBackPage::Show() {
    for (host::Object* o : m_rows) host::DestroyImmediate(o);
    m_rows.clear();
    const std::vector<DataBank::ChoiceRecord::Choice> choices = DataBank::ChoiceRecord::Read();
    if (emptyNote) emptyNote->SetActive(choices.empty());
    if (list)
        for (const auto& choice : choices) {
            host::Object* made = host::Instantiate(row, list->gameObject());
            if (!made) continue;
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
    std::vector<Money::Cents> balances;
    for (const auto& step : DataBank::ChoiceRecord::BankSteps()) {
        const Money::Cents after = Amount(step.balance);
        if (balances.empty()) balances.push_back(after - Amount(step.impact));
        balances.push_back(after);
    }
    std::vector<float> dollars;
    for (Money::Cents b : balances) dollars.push_back(float(Money::Dollars(b)));
    if (balanceRange)
        ShellArt::SetText(balanceRange, balances.empty()
                                            ? _("No bank changes yet")
                                            : host::FillIn(_("From {start} to {end}"),
                                                           {{"start", Money::Format(balances.front())},
                                                            {"end", Money::Format(balances.back())}}));
    if (balanceLine && plot) {
        std::vector<host::Vec2> points;
        for (auto [x, y] : LinePoints(dollars, plot->rect().width, plot->rect().height))
            points.push_back({x, y});
        balanceLine->SetPoints(std::move(points));
    }
}
