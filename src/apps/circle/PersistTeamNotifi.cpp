/*
 * Shows the circle's member count on the home screen. A routine waits for TeamOperations,
 * subscribes to its member updates and draws once; each update then reads the count again from the
 * profile.
 */
#include "apps/circle/PersistTeamNotifi.h"

#include <string>

#include "apps/circle/TeamOperations.h"
#include "host/Instance.h"
#include "host/Translate.h"
#include "host/ui/Label.h"
#include "shell/ShellArt.h"
#include "shell/ViewController.h"
#include "story/Profile.h"

void PersistTeamNotifi::Start() { StartRoutine(wait4SceneLoad()); }

host::Routine PersistTeamNotifi::wait4SceneLoad() {
    while (!host::Find<TeamOperations>()) co_await host::NextFrame();
    // The subscription is never withdrawn, so it goes through a Ref and does nothing once that
    // yields null.
    host::Require<TeamOperations>().OnTeamMemberUpdated.push_back(
        [self = host::Ref<PersistTeamNotifi>(this)] {
            if (PersistTeamNotifi* widget = self.Get()) widget->updateMemberCount();
        });
    updateMemberCount();
}

void PersistTeamNotifi::updateMemberCount() {
    const Profile* profile = host::Find<Profile>();
    ShowMemberCount(profile ? profile->getNumberOfMembers() : 0);
}

void PersistTeamNotifi::ShowMemberCount(int count) {
    ShellArt::SetText(memberCount, std::to_string(count));
    // The count selects the word form: in English 1 takes "member", while 0 and 2 take "members".
    ShellArt::SetText(caption, N_("member", "members", count));
}

void PersistTeamNotifi::OpenApp() {
    ShellArt::PlaySound(AudioManaging::AudioEnum::Button_Default);
    if (ViewController* window = host::Find<ViewController>()) window->OpenApp(Utility::Team);
}
