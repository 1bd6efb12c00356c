#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "host/Math.h"

namespace DataBank {

// One profile as the profile pages show it: the columns of the profile list, by field.
class ProfileEntity {
public:
    // The numbers are the column positions of the profile list query.
    enum DataField {
        ID = 0,
        Color = 1,
        Age = 2,
        Education = 3,
        Family = 4,
        Residence = 5,
        Occupation = 6,
        Struggles = 7,
        Goal = 8,
        Challenges = 9,
        Name = 10,
    };
    // The fields shown as basic information, first and last inclusive.
    static constexpr int BASIC_START = 2;
    static constexpr int BASIC_END = 7;

    // The six profile colours; constant, so there is nothing to set up on first use.
    struct ColorPool {
        static constexpr host::Color Red{1, 0, 0, 1};
        static constexpr host::Color Purple{0.4392157f, 0.3411765f, 0.5568628f, 1};
        static constexpr host::Color Green{0.2078432f, 0.6627451f, 0.5686275f, 1};
        static constexpr host::Color Blue{0.40836f, 0.5967264f, 0.664f, 1};
        static constexpr host::Color Yellow{0.853f, 0.6596739f, 0.047768f, 1};
        static constexpr host::Color Orange{0.937f, 0.3856905f, 0, 1};
    };

    std::map<DataField, std::string> ProfileData;

    // Stores s under field i unless s is empty. Throws std::invalid_argument when the field is
    // already set.
    void SetField(int i, const std::string& s);
    std::optional<std::string> GetField(DataField dataField) const;
    bool TryGetField(DataField dataField, std::string& value) const;

    // The pool colour of that exact name; any other name, or none, is white.
    static host::Color GetColor(const std::optional<std::string>& colorName);
    // The enumerator's own name ("Age", "Struggles"), which the profile pages show as a label.
    static std::string_view FieldName(DataField dataField);
};

}  // namespace DataBank
