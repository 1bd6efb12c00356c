#include "story/GameSpeed.h"

#include "host/Log.h"
#include "host/Time.h"

#if __has_include("host/input/Input.h")
#include "host/input/Input.h"
#define KEELSTONE_HAS_INPUT 1
#endif

void GameSpeed::Update() {
#ifdef KEELSTONE_HAS_INPUT
    // Checked in this order, so the later key wins when several go down in one frame.
    if (host::Input::GetKeyDown(host::KeyCode::Alpha1)) host::Time::timeScale = 1;
    if (host::Input::GetKeyDown(host::KeyCode::Alpha2)) host::Time::timeScale = gameSpeed;
    if (host::Input::GetKeyDown(host::KeyCode::Alpha3)) host::Time::timeScale = gameSpeed + gameSpeed;
    if (host::Input::GetKeyDown(host::KeyCode::Escape)) host::Log::Info("Connection data cleared.");
#else
    // FIXME: wire the keys once host input is there.
#endif
}
