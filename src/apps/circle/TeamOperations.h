#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Prefab.h"
#include "host/Ref.h"
#include "story/Profile.h"

namespace host {
class Label;
class Object;
class RectTransform;
}  // namespace host

// The circle app's screen side of the ledger: it joins the profile's circle changes while it
// exists, and on each one reloads the newest page, tells its subscribers, redraws an open app and
// pushes a banner. Also draws the app's member line, member count and activity feed.
class TeamOperations : public host::SingleInstance<TeamOperations> {
public:
    // One activity since the app was last opened.
    struct TeamHistory {
        TeamHistory(std::string sender_, std::string message_, int value_)
            : sender(std::move(sender_)), message(std::move(message_)), value(value_) {}
        std::string sender;  // the member
        std::string message;
        int value;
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

    // One change, already written: what the app shows of it.
    void OnCircleChanged(const Profile::CircleChange& change);

    // The names joined with ", " in list order, and their count.
    void showMembers(const std::vector<std::string>& currentMems);
    // One feed entry at the end of the feed.
    // value: above 0 the member joined, below 0 they left, 0 they only wrote.
    // `date`, the activity's story date, goes to "SenderAndTime/Time" when the template has it.
    void addMessage(const std::string& sender, const std::string& message, int value,
                    const std::string& date = {});
    // Destroys the feed entries at once, the last first.
    void ClearMessage();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Join();
    host::Ref<Profile> m_profile;  // whose changes this one hears
    int m_heard = 0;

    // With a NotificationController: a "NewTeam" banner under the app's banner count, which then
    // grows by one, and the circle sound.
    void PushNewTeamBanner(const std::string& member, int value);
};
