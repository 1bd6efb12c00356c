#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Prefab.h"
#include "story/AppCallbackEvent.h"

namespace host {
class Label;
class Object;
class RectTransform;
}  // namespace host

// Applies circle activities from a callback's listener: each is written to the circle history and
// the newest page is reloaded, so membership (derived by the profile) changes at once. Also draws
// the app's member line, member count and activity feed.
class TeamOperations : public host::SingleInstance<TeamOperations> {
public:
    // The argument of the addTeamActivity listener: {member name, message, value as whole number}.
    using ActivityArg = std::vector<std::string>;
    static constexpr const char* kAddTeamActivity = "addTeamActivity";

    // One activity about to be written.
    struct TeamHistory {
        TeamHistory(std::string sender_, std::string message_, float value_)
            : sender(std::move(sender_)), message(std::move(message_)), value(value_) {}
        std::string sender;  // the member
        std::string message;
        float value;
    };

    // Set in the scene.
    host::Label* numOfMembers = nullptr;
    host::Label* members = nullptr;
    host::RectTransform* messageContainer = nullptr;
    host::Prefab messageHolder;  // a feed entry whose first child holds "SenderAndTime/Sender" and "Message"

    // The feed entries shown, in creation order.
    std::vector<host::Object*> messageList;

    // Fired after every activity; the home-screen widget recounts.
    std::vector<std::function<void()>> OnTeamMemberUpdated;
    // The activities written since the app was last opened.
    std::vector<TeamHistory> teamHistory;

    // The listener. A wrong argument, or a value that is not a whole number, is logged and the
    // activity is dropped; nothing is rethrown, so the story goes on.
    void addTeamActivity(const EventData& args);
    AppCallbackEvent::Listener addTeamActivityListener();

    void WriteActivityToDb(const TeamHistory& data);

    // The names joined with ", " in list order, and their count.
    void showMembers(const std::vector<std::string>& currentMems);
    // One feed entry at the end of the feed.
    // value: above 0 the member joined, below 0 they left, 0 they only wrote.
    void addMessage(const std::string& sender, const std::string& message, int value);
    // Destroys the feed entries at once, the last first.
    void ClearMessage();

private:
    // With a NotificationController: a "NewTeam" banner under the app's banner count, which then
    // grows by one, and the circle sound.
    void PushNewTeamBanner(const std::string& member, int value);
};
