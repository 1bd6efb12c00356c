/*
 * Fills the three labels from one profile, skipping a label that is not set; a profile without a
 * name gets an empty title.
 */
#include "start/ProfileInfoController.h"

#include "host/ui/Label.h"
#include "start/ProfileText.h"

using DataBank::ProfileEntity;

void ProfileInfoController::ParseProfile(const ProfileEntity& profileEntity) {
    if (InfoTitle) InfoTitle->SetText(profileEntity.GetField(ProfileEntity::Name).value_or(""));
    if (BasicInfo) BasicInfo->SetText(ProfileText::BasicInfo(profileEntity));
    if (StruggleNGoal) StruggleNGoal->SetText(ProfileText::GoalAndChallenges(profileEntity));
}
