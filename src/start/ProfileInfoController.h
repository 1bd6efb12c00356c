#pragma once
#include "database/ProfileEntity.h"
#include "host/Component.h"

namespace host {
class Label;
}

// The settings app's profile page: name, basic facts, goal and challenges.
class ProfileInfoController : public host::Component {
public:
    host::Label* InfoTitle = nullptr;
    host::Label* BasicInfo = nullptr;
    host::Label* StruggleNGoal = nullptr;

    void ParseProfile(const DataBank::ProfileEntity& profileEntity);
};
