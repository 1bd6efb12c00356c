#pragma once
#include "host/Component.h"

namespace host {
class Image;
}

// Rounds the app window's top corners while it slides, and squares them once it fills the
// screen, so no wallpaper peeks out at the corners of an open app.
class WindowCorners : public host::Component {
public:
    host::Image* image = nullptr;
    float radius = 56;

protected:
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};
