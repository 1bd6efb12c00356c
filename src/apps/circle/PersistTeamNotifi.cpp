#include "apps/circle/PersistTeamNotifi.h"

#include <string>

#include "apps/circle/TeamOperations.h"
#include "host/ui/Label.h"
#include "shell/ShellArt.h"
#include "shell/ViewController.h"
#include "story/Profile.h"

void PersistTeamNotifi::Start() { StartRoutine(wait4SceneLoad()); }

host::Routine PersistTeamNotifi::wait4SceneLoad() {
    while (!TeamOperations::Instance) co_await host::NextFrame();
    TeamOperations::Instance->OnTeamMemberUpdated.push_back([self = host::Ref<PersistTeamNotifi>(this)] {
        if (PersistTeamNotifi* widget = self.Get()) widget->updateMemberCount();
    });
    updateMemberCount();
}

void PersistTeamNotifi::updateMemberCount() {
    int count = Profile::Instance ? Profile::Instance->getNumberOfMembers() : 0;
    ShellArt::SetText(memberCount, std::to_string(count));
}

void PersistTeamNotifi::OpenApp() {
    ShellArt::PlaySound(AudioManaging::AudioEnum::Button_Default);
    if (ViewController::Instance) ViewController::Instance->OpenApp(Utility::Team);
}
