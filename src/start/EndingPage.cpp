#include "start/EndingPage.h"

#include "database/ProfileEntity.h"
#include "host/ui/Label.h"
#include "shell/Money.h"
#include "shell/Utility.h"
#include "story/Profile.h"
#include "story/ProfileInfo.h"

using DataBank::ProfileEntity;

EndingFacts EndingFacts::Gather(bool goodEnding) {
    EndingFacts facts;
    if (ProfileInfo::Instance) {
        const ProfileEntity& profile = ProfileInfo::Instance->ProfileEntity();
        facts.name = profile.GetField(ProfileEntity::Name).value_or("");
        facts.goal = Utility::FormatData(profile.GetField(ProfileEntity::Goal).value_or(""));
    }
    if (Profile::Instance) {
        facts.balance = Profile::Instance->getAmountInBank();
        facts.members = Profile::Instance->getNumberOfMembers();
    }
    facts.goalMet = goodEnding;
    return facts;
}

std::string EndingPage::CircleText(int members) {
    if (members == 0) return "No one";
    return std::to_string(members) + (members == 1 ? " person" : " people");
}

std::string EndingPage::VerdictText(bool goalMet) { return goalMet ? "Goal met" : "Goal not met"; }

void EndingPage::Show(const EndingFacts& facts) {
    if (Life) Life->SetText(facts.name);
    if (Balance) {
        Balance->SetText(Money::Format(facts.balance));
        Balance->SetColor(facts.balance < 0 ? lossColor : balanceColor);
    }
    if (Circle) Circle->SetText(CircleText(facts.members));
    if (Verdict) Verdict->SetText(VerdictText(facts.goalMet));
    if (Goal) Goal->SetText(facts.goal);
}
