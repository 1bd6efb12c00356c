/*
 * Keeps a profile as a map that holds only fields with text, so a field that was empty in the
 * source reads the same as one never set. The two static lookups turn a colour name into a colour
 * and a field into its label without touching that map.
 */
#include "database/ProfileEntity.h"

#include "host/Translate.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace DataBank {

// The empty check comes first, so an empty string for a field already set is ignored rather than
// refused. The number is not range-checked.
void ProfileEntity::SetField(int i, const std::string& s) {
    if (s.empty()) return;
    auto [it, added] = ProfileData.emplace(DataField(i), s);
    if (!added) throw std::invalid_argument("profile field " + std::to_string(i) + " is already set");
}

std::optional<std::string> ProfileEntity::GetField(DataField dataField) const {
    auto it = ProfileData.find(dataField);
    if (it == ProfileData.end()) return std::nullopt;
    return it->second;
}

bool ProfileEntity::TryGetField(DataField dataField, std::string& value) const {
    auto it = ProfileData.find(dataField);
    if (it == ProfileData.end()) return false;
    // Reached only on a hit; otherwise the caller's value stays as it was.
    value = it->second;
    return true;
}

host::Color ProfileEntity::GetColor(const std::optional<std::string>& colorName) {
    static constexpr std::array<std::pair<std::string_view, host::Color>, 6> kPool = {{
        {"Red", ColorPool::Red},
        {"Purple", ColorPool::Purple},
        {"Green", ColorPool::Green},
        {"Blue", ColorPool::Blue},
        {"Yellow", ColorPool::Yellow},
        {"Orange", ColorPool::Orange},
    }};
    // The comparison is case-sensitive: "Red" finds its colour, "red" falls through to white.
    if (colorName)
        for (const auto& [name, color] : kPool)
            if (name == *colorName) return color;
    return host::Color::White();
}

std::string_view ProfileEntity::FieldName(DataField dataField) {
    // Indexed by the enum's value, so the order must follow DataField: Goal is 8 and finds the
    // ninth name. A number outside 0 to 10 gives an empty view.
    static constexpr std::array<std::string_view, 11> kNames = {
        "ID",         "Color",          M_("Age"),        M_("Education"),
        M_("Family"), M_("Residence"),  M_("Occupation"), M_("Struggles"),
        M_("Goal"),   M_("Challenges"), M_("Name")};
    int i = int(dataField);
    return i >= 0 && i < int(kNames.size()) ? kNames[size_t(i)] : std::string_view();
}

}  // namespace DataBank
