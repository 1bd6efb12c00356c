#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/ChoiceRecord.h"
#include "host/Component.h"
#include "host/Prefab.h"

namespace host {
class Label;
class LayoutElement;
class Object;
class Polyline;
class RectTransform;
}  // namespace host

// The look back at a life: every reply the player chose, in story order, with what it led to in
// money and in the circle, and the balance over the story as a line.
class LookBackPage : public host::Component {
public:
    // Set in the layout.
    host::RectTransform* list = nullptr;  // the column that takes the rows
    host::Prefab row;                     // "Reply" and "Led" labels
    host::Object* emptyNote = nullptr;    // "No choices yet"
    host::Polyline* balanceLine = nullptr;
    host::RectTransform* plot = nullptr;  // the line's box; its middle is zero
    host::Label* balanceRange = nullptr;  // "From $1,200.00 to −$40.00"
    // Under the line of a story with dates: its first and last month; hidden otherwise.
    host::Object* months = nullptr;
    host::Label* firstMonth = nullptr;
    host::Label* lastMonth = nullptr;
    host::LayoutElement* cardHeight = nullptr;  // grows by the months' row when they show

    static constexpr float kMonthsRow = 56;

    // Reads the story so far from the working database and fills the page.
    void Show();

    // What finishing the chosen reply changed, as one line ("−$40.00 Bus pass · Jonas left");
    // empty when it changed neither.
    static std::string LedTo(const DataBank::ChoiceRecord::Choice& choice);
    // The line's points inside a `width` × `height` box whose middle is zero; the furthest
    // balance from zero touches the top or the bottom.
    static std::vector<std::pair<float, float>> LinePoints(const std::vector<float>& balances, float width,
                                                           float height);

    // A balance and the story time it began at; an old save's rows have none.
    struct Step {
        std::optional<int64_t> at;
        float balance = 0;
    };
    // The balance as a step line over story time from `from` to `to` (it holds until the next
    // change). A step without a time sits by its order between its stamped neighbours.
    static std::vector<std::pair<float, float>> TimePoints(const std::vector<Step>& steps, int64_t from,
                                                           int64_t to, float width, float height);

private:
    std::vector<host::Object*> m_rows;
};
