#pragma once
#include <string>

#include "host/Component.h"
#include "host/ui/RectTransform.h"

// While an app is open, the banner stack shows for a few seconds after something new arrives and
// then slides up out of the way, so it never sits on the app's title bar for long; it slides back
// for the next arrival and stays put on the home screen. Only the stack's container moves: the
// banners themselves live and die exactly as their apps decide.
class BannerPeek : public host::Component {
public:
    host::RectTransform* container = nullptr;
    float visibleSeconds = 4;
    float speed = 10;
    float threshold = 0.997f;

    // 1 while the stack is in place, 0 once it is tucked away.
    float shown() const { return m_shown; }

protected:
    void Start() override;
    void Update() override;

private:
    std::string Signature() const;
    float m_restY = 0;
    float m_shown = 1;
    double m_lastChange = 0;
    std::string m_signature;
};
