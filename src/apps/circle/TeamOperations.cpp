/*
 * Keeps the circle screen in step with the profile. Join registers a listener, and each change is
 * recorded, followed by a history reload, a call to every subscriber, a redraw if the app is open
 * and a banner. The feed entries made by addMessage stay in messageList until ClearMessage
 * destroys them.
 */
#include "apps/circle/TeamOperations.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "apps/circle/TeamAppController.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Translate.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationController.h"
#include "notifications/templates/NewTeam_4.h"
#include "shell/AudioManager.h"

void TeamOperations::Awake() {
    host::SingleInstance<TeamOperations>::Awake();
    Join();
}

void TeamOperations::Start() {
    // A scene built before the story's gets its profile here.
    if (!m_profile.Get()) Join();
}

// The listener holds a bare this pointer, so it must be removed while this object still exists.
void TeamOperations::OnDestroy() {
    if (Profile* profile = m_profile.Get()) profile->OnCircleChange.RemoveListener(m_heard);
    m_profile = {};
    host::SingleInstance<TeamOperations>::OnDestroy();
}

// With no profile yet, m_profile stays empty and Start tries once more. The guard there also
// prevents a second registration, which would overwrite the handle needed for removal.
void TeamOperations::Join() {
    Profile* profile = host::Find<Profile>();
    if (!profile) return;
    m_profile = host::Ref<Profile>(profile);
    m_heard = profile->OnCircleChange.AddListener(
        [this](const Profile::CircleChange& change) { OnCircleChanged(change); });
}

void TeamOperations::OnCircleChanged(const Profile::CircleChange& change) {
    teamHistory.emplace_back(change.member, change.message, change.value);
    TeamAppController* app = host::Find<TeamAppController>();
    // Must precede the redraw below, which draws from the loaded rows.
    if (app) app->RequestLatestTeamActivities();
    // A copy, so a subscriber may add to or remove from the list during the calls without
    // upsetting the loop.
    auto subscribers = OnTeamMemberUpdated;
    for (auto& subscriber : subscribers)
        if (subscriber) subscriber();
    if (app && app->IsShowBeforeTransition()) app->ShowTeamActivities();
    PushNewTeamBanner(change.member, change.value);
}

void TeamOperations::PushNewTeamBanner(const std::string& member, int value) {
    NotificationController* banners = host::Find<NotificationController>();
    if (!banners) return;
    TeamAppController* app = host::Find<TeamAppController>();
    // Without the app there is no count to take the banner's id from, so this throws before any
    // banner data is created.
    if (!app) throw std::logic_error("No TeamAppController to count the circle banners");
    std::unique_ptr<NewTeam_4_NotificationData> newTeam =
        banners->CreateDataInstance<NewTeam_4_NotificationData>(Utility::Team);
    if (!newTeam) return;
    newTeam->text = member;
    newTeam->join = value;
    banners->PushNotification(*newTeam, app->NextNotificationId());
    if (auto* player = host::Find<AudioManaging::AudioManager>())
        player->Play(AudioManaging::AudioEnum::Circle_Notifi);
}

void TeamOperations::showMembers(const std::vector<std::string>& currentMems) {
    std::string line;
    // The separator goes before every name but the first: "A" and "B" become "A, B", and no
    // members give an empty line.
    for (size_t i = 0; i < currentMems.size(); ++i) line += (i ? ", " : "") + currentMems[i];
    if (members) members->SetText(line);
    if (numOfMembers) numOfMembers->SetText(std::to_string(currentMems.size()));
}

// Appends one feed entry, with wording and face chosen by the sign of value. Each part of the
// template is optional: a missing object or label is skipped and the rest is still filled in.
void TeamOperations::addMessage(const std::string& sender, const std::string& message, int value,
                                const std::string& date) {
    host::Object* entry =
        host::Instantiate(messageHolder, messageContainer ? messageContainer->gameObject() : nullptr);
    if (!entry) return;  // a scene without the template
    entry->SetActive(true);
    if (entry->childCount() > 0) {
        host::Object* body = entry->GetChild(0);
        // A leave must not read like a join: its own words and its own face.
        const std::string said = value > 0   ? host::FillIn(_("{name} joined"), {{"name", sender}})
                                 : value < 0 ? host::FillIn(_("{name} left"), {{"name", sender}})
                                             : sender;
        if (host::Object* o = body->Find("SenderAndTime/Sender"))
            if (auto* label = o->GetComponent<host::Label>()) label->SetText(said);
        if (host::Object* o = body->Find("Message"))
            if (auto* label = o->GetComponent<host::Label>()) label->SetText(message);
        if (host::Object* o = body->Find("SenderAndTime/Time")) {
            if (auto* label = o->GetComponent<host::Label>()) label->SetText(date);
            o->SetActive(!date.empty());
        }
    }
    // A plain message, value 0, shares the face used for joining; only a negative value switches
    // to the other.
    if (host::Object* face = entry->Find("Avatar/Joined")) face->SetActive(value >= 0);
    if (host::Object* face = entry->Find("Avatar/Left")) face->SetActive(value < 0);
    messageList.push_back(entry);
}

// Destroys the newest-created entry first, then empties the list so that no pointer to a destroyed
// object remains.
void TeamOperations::ClearMessage() {
    for (auto it = messageList.rbegin(); it != messageList.rend(); ++it) host::DestroyImmediate(*it);
    messageList.clear();
}
