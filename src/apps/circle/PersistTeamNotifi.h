#pragma once
#include "host/Component.h"

namespace host {
class Label;
}

// The home-screen circle widget: the number of members.
class PersistTeamNotifi : public host::Component {
public:
    host::Label* memberCount = nullptr;
    host::Label* caption = nullptr;  // "member" or "members" under the number

    void updateMemberCount();
    void ShowMemberCount(int count);
    void OpenApp();

protected:
    void Start() override;

private:
    host::Routine wait4SceneLoad();
};
