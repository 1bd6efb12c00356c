/*
 * Collects the facts of a finished life and lays them out on the ending card. Gather takes them
 * from the active profile and the save into a plain EndingFacts, and Show writes that into the
 * labels the layout has set, hiding the date row and the epilogue when they have no content. Show
 * ends by handing the same texts, joined into one announcement, to ReadAloud.
 */
#include "start/EndingPage.h"

#include "database/MemoryRecord.h"
#include "database/ProfileEntity.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/Translate.h"
#include "host/World.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "shell/Money.h"
#include "shell/ReadAloud.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"
#include "shell/Utility.h"
#include "story/Profile.h"
#include "story/ProfileInfo.h"

using DataBank::ProfileEntity;

// Without a ProfileInfo or a Profile in the world the fields keep their defaults: empty texts, a
// zero balance and no members. The verdict is taken from the caller, not worked out from the
// balance.
EndingFacts EndingFacts::Gather(bool goodEnding) {
    EndingFacts facts;
    if (const ProfileInfo* info = host::Find<ProfileInfo>()) {
        const ProfileEntity& profile = info->ProfileEntity();
        facts.name = profile.GetField(ProfileEntity::Name).value_or("");
        facts.goal = Utility::FormatData(profile.GetField(ProfileEntity::Goal).value_or(""));
    }
    if (const Profile* active = host::Find<Profile>()) {
        facts.balance = active->getAmountInBank();
        facts.members = active->getNumberOfMembers();
    }
    // Read from the save, so the ending opened again from the start page says it too.
    if (const auto span = StoryClock::Span(DataBank::StoryCalendar::Read()))
        facts.span = StoryTime::Span(span->first, span->second);
    facts.goalMet = goodEnding;
    facts.epilogue = DataBank::MemoryRecord::ChosenEpilogue().value_or(std::vector<std::string>{});
    return facts;
}

std::string EndingPage::CircleText(int members) {
    if (members == 0) return _("No one");
    return host::FillIn(N_("{n} person", "{n} people", members), {{"n", std::to_string(members)}});
}

// The gap goes in only before a line that follows other text, so two lines get one blank line
// between them and none at the ends.
std::string EndingPage::EpilogueText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n\n") + line;
    return text;
}

std::string EndingPage::VerdictText(bool goalMet) { return goalMet ? _("Goal met") : _("Goal not met"); }

void EndingPage::Show(const EndingFacts& facts) {
    if (Life) Life->SetText(facts.name);
    if (Balance) {
        Balance->SetText(Money::Format(facts.balance));
        Balance->SetColor(facts.balance < 0 ? lossColor : balanceColor);
    }
    if (Circle) Circle->SetText(CircleText(facts.members));
    if (Span) {
        Span->SetText(facts.span);
        // The label's parent is switched off, so the whole row goes and not just its text.
        if (host::Object* row = Span->gameObject()->parent()) row->SetActive(!facts.span.empty());
        if (Card) {
            Card->minHeight = Card->preferredHeight = facts.span.empty() ? cardHeightWithoutSpan : cardHeight;
            host::Invalidate();  // a layout field changed directly
        }
    }
    if (Verdict) Verdict->SetText(VerdictText(facts.goalMet));
    if (Goal) Goal->SetText(facts.goal);
    // Without words the page is laid out as it always was.
    if (Epilogue) {
        Epilogue->SetText(EpilogueText(facts.epilogue));
        Epilogue->gameObject()->SetActive(!facts.epilogue.empty());
    }
    if (EpilogueGap) EpilogueGap->SetActive(!facts.epilogue.empty());
    // Said as the page opens, its lines in order.
    std::string said;
    // Missing and empty labels are passed over. The separator depends on what was said before:
    // "Anna" then "Goal met" becomes "Anna. Goal met", while a text that already ends in a full
    // stop is followed by a space alone.
    for (host::Label* line : {Life, Span, Balance, Circle, Verdict, Goal, Epilogue})
        if (line && !line->text().empty() && (line != Epilogue || !facts.epilogue.empty()) &&
            (line != Span || !facts.span.empty()))
            said += (said.empty() ? "" : said.ends_with('.') ? " " : ". ") + line->text();
    ReadAloud::Notice(said);
}
