#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "story/AppCallbackEvent.h"

// Applies circle activities from a callback's listener: each is written to the circle history and
// the newest page is reloaded, so membership (derived by the profile) changes at once.
class TeamOperations : public host::Component {
public:
    static inline TeamOperations* Instance = nullptr;

    // The argument of the addTeamActivity listener: {member name, message, value as whole number}.
    using ActivityArg = std::vector<std::string>;
    static constexpr const char* kAddTeamActivity = "addTeamActivity";

    // One activity about to be written.
    struct TeamHistory {
        TeamHistory(std::string sender, std::string message, float value)
            : sender(std::move(sender)), message(std::move(message)), value(value) {}
        std::string sender;  // the member
        std::string message;
        float value;
    };

    // Fired after every activity; the home-screen widget recounts.
    std::vector<std::function<void()>> OnTeamMemberUpdated;
    // The activities written since the app was last opened.
    std::vector<TeamHistory> teamHistory;

    // The listener. A wrong argument, or a value that is not a whole number, is logged and the
    // activity is dropped; nothing is rethrown, so the story goes on.
    void addTeamActivity(const EventData& args);
    AppCallbackEvent::Listener addTeamActivityListener();

    void WriteActivityToDb(const TeamHistory& data);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // With a NotificationController: a "NewTeam" banner under the app's banner count, which then
    // grows by one, and the circle sound.
    void PushNewTeamBanner(const std::string& member, int value);
};
