#include "apps/circle/TeamOperations.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "apps/circle/TeamAppController.h"
#include "database/AppDataManager.h"
#include "database/TeamDataDesc.h"
#include "database/TextParsing.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationController.h"
#include "notifications/templates/NewTeam_4.h"
#include "shell/AudioManager.h"
#include "shell/NumberText.h"
#include "shell/Transcript.h"

AppCallbackEvent::Listener TeamOperations::addTeamActivityListener() {
    return AppCallbackEvent::Make(this, kAddTeamActivity, &TeamOperations::addTeamActivity);
}

void TeamOperations::addTeamActivity(const EventData& args) {
    try {
        std::optional<ActivityArg> arg = args.GetEventData<ActivityArg>(this, kAddTeamActivity);
        if (!arg) throw std::invalid_argument("No circle change was given");
        if (arg->size() != 3) throw std::invalid_argument("length of the array not 3");
        const std::string& member = (*arg)[0];
        const std::string& message = (*arg)[1];
        int value = DataBank::ParseInt((*arg)[2]);

        teamHistory.emplace_back(member, message, float(value));
        WriteActivityToDb(teamHistory.back());
        Transcript::Write("circle", {{"member", member}, {"value", value}, {"message", message}});
        TeamAppController* app = TeamAppController::Instance;
        if (app) app->RequestLatestTeamActivities();
        auto subscribers = OnTeamMemberUpdated;
        for (auto& subscriber : subscribers)
            if (subscriber) subscriber();
        if (app && app->IsShowBeforeTransition()) app->ShowTeamActivities();
        PushNewTeamBanner(member, value);
    } catch (const std::exception& e) {
        host::Log::Error(e.what());
    }
}

void TeamOperations::WriteActivityToDb(const TeamHistory& data) {
    auto row =
        std::make_shared<TeamDataDesc>(-1, data.sender, DataBank::FormatFloat(data.value), data.message);
    AppDataManager::SetData(AppDataManager::Protocol::TEAM_WRITE_TO_HISTORY, {row});
}

void TeamOperations::PushNewTeamBanner(const std::string& member, int value) {
    NotificationController* banners = NotificationController::Instance;
    if (!banners) return;
    TeamAppController* app = TeamAppController::Instance;
    if (!app) throw std::logic_error("No TeamAppController to count the circle banners");
    std::unique_ptr<NotificationData> data = banners->CreateDataInstance(Utility::Team, "NewTeam");
    auto* newTeam = dynamic_cast<NewTeam_4_NotificationData*>(data.get());
    if (!newTeam) throw std::logic_error("No NewTeam banner for the circle");
    newTeam->text = member;
    newTeam->join = value;
    banners->PushNotification(*newTeam, app->NextNotificationId());
    if (auto* player = host::Find<AudioManaging::AudioManager>())
        player->Play(AudioManaging::AudioEnum::Circle_Notifi);
}

void TeamOperations::showMembers(const std::vector<std::string>& currentMems) {
    std::string line;
    for (size_t i = 0; i < currentMems.size(); ++i) line += (i ? ", " : "") + currentMems[i];
    if (members) members->SetText(line);
    if (numOfMembers) numOfMembers->SetText(std::to_string(currentMems.size()));
}

void TeamOperations::addMessage(const std::string& sender, const std::string& message, int value) {
    host::Object* entry =
        host::Instantiate(messageHolder, messageContainer ? messageContainer->gameObject() : nullptr);
    if (!entry) return;  // a scene without the template
    entry->SetActive(true);
    if (entry->childCount() > 0) {
        host::Object* body = entry->GetChild(0);
        // A leave must not read like a join: its own words and its own face.
        const char* act = value > 0 ? " joined" : value < 0 ? " left" : "";
        if (host::Object* o = body->Find("SenderAndTime/Sender"))
            if (auto* label = o->GetComponent<host::Label>()) label->SetText(sender + act);
        if (host::Object* o = body->Find("Message"))
            if (auto* label = o->GetComponent<host::Label>()) label->SetText(message);
    }
    if (host::Object* face = entry->Find("Avatar/Joined")) face->SetActive(value >= 0);
    if (host::Object* face = entry->Find("Avatar/Left")) face->SetActive(value < 0);
    messageList.push_back(entry);
}

void TeamOperations::ClearMessage() {
    for (auto it = messageList.rbegin(); it != messageList.rend(); ++it) host::DestroyImmediate(*it);
    messageList.clear();
}
