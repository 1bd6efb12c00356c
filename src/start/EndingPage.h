#pragma once
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Math.h"
#include "shell/Money.h"

namespace host {
class Label;
class LayoutElement;
class Object;
}  // namespace host

// What the ending page says about the life that ended.
struct EndingFacts {
    std::string name;
    std::string goal;  // rich text
    Money::Cents balance = 0;
    int members = 0;
    bool goalMet = false;               // the good ending: the balance did not go below zero
    std::vector<std::string> epilogue;  // the ending's own words, as the ending chose them
    std::string span;                   // when the life happened ("October to May"), if its story says

    // From the active profile and its bank and circle as they stand now.
    static EndingFacts Gather(bool goodEnding);
};

// The facts card of a game-log page: whose life it was, how it ended in money and in people, and
// whether the goal was met.
class EndingPage : public host::Component {
public:
    host::Label* Life = nullptr;
    host::Label* Balance = nullptr;
    host::Label* Circle = nullptr;
    host::Label* Verdict = nullptr;
    host::Label* Goal = nullptr;
    host::Label* Epilogue = nullptr;
    host::Object* EpilogueGap = nullptr;  // the space above the words, shown with them
    // The row saying when the life happened, shown only for a story with dates; the card is
    // `cardHeight` high with it and `cardHeightWithoutSpan` without.
    host::Label* Span = nullptr;
    host::LayoutElement* Card = nullptr;
    float cardHeight = 0, cardHeightWithoutSpan = 0;
    host::Color balanceColor, lossColor;

    void Show(const EndingFacts& facts);

    static std::string CircleText(int members);
    static std::string VerdictText(bool goalMet);
    // One paragraph per line.
    static std::string EpilogueText(const std::vector<std::string>& lines);
};
