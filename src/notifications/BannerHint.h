#pragma once
#include <string>

#include "host/Component.h"

namespace host {
class Object;
}

// The first time a banner shows on the home screen, a short card under the stack says that a
// banner can be swiped aside and that the shade keeps them all. Once shown, never again.
class BannerHint : public host::Component {
public:
    host::Object* card = nullptr;
    float seconds = 8;  // real seconds
    static inline const char* kShownKey = "BannerHintShown";

protected:
    void Update() override;

private:
    double m_shownAt = -1;
};
