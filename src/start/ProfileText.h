#pragma once
#include <string>

#include "database/ProfileEntity.h"

// The two texts both profile pages show: the start page's information panel and the settings
// app's profile page read alike.
namespace ProfileText {

// "<b>Age:</b> 34\n" and so on, for each basic fact the profile has (Age … Struggles).
std::string BasicInfo(const DataBank::ProfileEntity& profile);
// The goal and the challenges under their headings, content markup turned into rich text.
std::string GoalAndChallenges(const DataBank::ProfileEntity& profile);

}  // namespace ProfileText
