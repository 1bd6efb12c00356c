#include "story/EndingManager.h"

#include <memory>

#include "database/MemoryRecord.h"
#include "database/StoryRecord.h"
#include "database/StoryStep.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "notifications/NotificationController.h"
#include "notifications/templates/GameEnd_5.h"
#include "shell/Transcript.h"
#include "story/Profile.h"
#include "story/StoryMemory.h"

std::vector<std::string> EndingManager::Epilogue(bool good) {
    // Chosen once, at the ending; every later start shows the same words.
    if (std::optional<std::vector<std::string>> kept = DataBank::MemoryRecord::ChosenEpilogue()) return *kept;
    std::vector<std::string> lines;
    const Profile* profile = host::Find<Profile>();
    if (!profile) return lines;
    int k = 0;
    for (const DataBank::MemoryRecord::EpilogueLine& line :
         DataBank::MemoryRecord::Epilogue(profile->ProfileId(), good))
        if (line.condition.empty() || StoryMemory::Holds(line.condition, "epilogue:" + std::to_string(k++)))
            lines.push_back(line.text);
    if (DataBank::MemoryRecord::HasEpilogue(profile->ProfileId()))
        DataBank::MemoryRecord::SaveChosenEpilogue(lines);
    return lines;
}

void EndingManager::EndPlaythrough() {
    Profile* profile = host::Find<Profile>();
    // The help and the mark that it was paid commit together; the saved game knows even when the
    // preferences were lost.
    DataBank::StoryStep step;
    const std::optional<int> endedInGame = DataBank::StoryRecord::GetValue("Ended");
    // A game that keeps its own record has not ended until it says so; the preference speaks only
    // for a save from before that record, so an edited prefs.json cannot take the help away.
    const bool ended = endedInGame
                           ? *endedInGame > 0
                           : !DataBank::StoryRecord::GetValue("Profile") && host::Prefs::GetInt("Ended") > 0;
    if (!ended) {
        if (profile)
            profile->ChangeBalance(profile->getNumberOfMembers() * kHelpPerMember, kHelpSummary, false);
        else
            host::Log::Error("EndingManager: no profile, the circle's help is not paid");
    }
    const Money::Cents balance = profile ? profile->getAmountInBank() : 0;
    const bool good = profile && balance >= 0;
    const std::vector<std::string> epilogue = Epilogue(good);
    DataBank::StoryRecord::SetValue("Ended", 1);
    DataBank::StoryStep::AfterCommit([] { host::Prefs::SetInt("Ended", 1); });
    step.Commit();
    nlohmann::json ending = {{"good", good},
                             {"balance", Money::Dollars(balance)},
                             {"members", profile ? profile->getNumberOfMembers() : 0}};
    if (profile && DataBank::MemoryRecord::HasEpilogue(profile->ProfileId())) ending["epilogue"] = epilogue;
    Transcript::Write("ending", ending);
    OnEnded.Invoke(good);
    if (NotificationController* banners = host::Find<NotificationController>()) {
        if (auto data = banners->CreateDataInstance<GameEnd_5_NotificationData>(Utility::Setting))
            banners->PushNotification(*data, "GameEnd");
    }
}
