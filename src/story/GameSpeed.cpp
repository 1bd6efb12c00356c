#include "story/GameSpeed.h"

#include "host/Time.h"
#include "host/input/Input.h"

void GameSpeed::Update() {
    using host::Input;
    using host::KeyCode;
    // Checked in this order, so the later key wins when several go down in one frame.
    if (Input::GetKeyDown(KeyCode::Alpha1)) host::Time::timeScale = 1;
    if (Input::GetKeyDown(KeyCode::Alpha2)) host::Time::timeScale = gameSpeed;
    if (Input::GetKeyDown(KeyCode::Alpha3)) host::Time::timeScale = gameSpeed + gameSpeed;
}
