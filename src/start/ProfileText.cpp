/*
 * Builds the rich text for a profile's facts, goal and challenges from its stored fields, with
 * translated headings.
 */
#include "start/ProfileText.h"

#include "host/Translate.h"
#include "shell/Utility.h"

using DataBank::ProfileEntity;

std::string ProfileText::BasicInfo(const ProfileEntity& profile) {
    std::string text;
    // Both ends of the range are included, so the field at BASIC_END gets its line too.
    for (int i = ProfileEntity::BASIC_START; i <= ProfileEntity::BASIC_END; ++i) {
        auto field = ProfileEntity::DataField(i);
        std::string value;
        // Empty values were never stored, so a fact the profile lacks has no line at all.
        if (profile.TryGetField(field, value))
            text += "<b>" + _(std::string(ProfileEntity::FieldName(field))) + ":</b> " + value + "\n";
    }
    return text;
}

std::string ProfileText::GoalAndChallenges(const ProfileEntity& profile) {
    // A missing goal or challenge becomes an empty text, so both headings stand even for a profile
    // that has neither.
    return "<b><size=+2>" + _("Goal:") + "</size></b>\n" +
           Utility::FormatData(profile.GetField(ProfileEntity::Goal).value_or("")) +
           "<line-height=10%>\n </line-height>\n<b><size=+2>" + _("Challenges:") + "</size></b>\n" +
           Utility::FormatData(profile.GetField(ProfileEntity::Challenges).value_or(""));
}
