#pragma once
#include "host/Component.h"

namespace host {
class Label;
}

// The home-screen circle widget: the number of members.
class PersistTeamNotifi : public host::Component {
public:
    host::Label* memberCount = nullptr;

    void updateMemberCount();
    void OpenApp();

protected:
    void Start() override;

private:
    host::Routine wait4SceneLoad();
};
