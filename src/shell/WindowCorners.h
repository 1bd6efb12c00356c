#pragma once
#include "host/Component.h"

namespace host {
class Image;
class Object;
}  // namespace host

// Rounds the app window's top corners while it slides, and squares them once it fills the
// screen, so no wallpaper peeks out at the corners of an open app. The window's own status bar
// shows only then too: while it slides, the home screen's bar is the one at the top.
class WindowCorners : public host::Component {
public:
    host::Image* image = nullptr;
    float radius = 56;
    host::Object* statusBar = nullptr;

protected:
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};
