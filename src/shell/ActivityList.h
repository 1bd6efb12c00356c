#pragma once
#include <algorithm>
#include <utility>
#include <vector>

// What the bank's and the circle's data managers share: a list of history activities, oldest
// first by their history row id (`indexInDatabase`), replaced by a fresh page or topped up with
// older rows. How a row becomes an activity stays with each app.
namespace ActivityList {

// Null when the index is outside the loaded activities.
template <class Activity>
const Activity* At(const std::vector<Activity>& list, int index) {
    if (index < 0 || index >= int(list.size())) return nullptr;
    return &list[size_t(index)];
}

template <class Activity>
void Sort(std::vector<Activity>& list) {
    std::stable_sort(list.begin(), list.end(), Activity::Comparation::Instance());
}

// Replaces the list with these rows; when a row does not convert, the list is left as it was.
template <class Activity, class Rows, class FromRow>
void Replace(std::vector<Activity>& list, const Rows& rows, FromRow fromRow) {
    std::vector<Activity> loaded;
    loaded.reserve(rows.size());
    for (const auto& row : rows) loaded.push_back(fromRow(*row));
    list = std::move(loaded);
    Sort(list);
}

// Adds the rows not loaded yet.
template <class Activity, class Rows, class FromRow>
void AppendUnknown(std::vector<Activity>& list, const Rows& rows, FromRow fromRow) {
    for (const auto& row : rows) {
        const bool known = std::any_of(list.begin(), list.end(),
                                       [&](const Activity& a) { return a.indexInDatabase == row->id(); });
        if (!known) list.push_back(fromRow(*row));
    }
    Sort(list);
}

}  // namespace ActivityList
