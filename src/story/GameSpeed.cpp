/*
 * Polls three number keys each frame, sets the host's time scale from them and shows the result on
 * a card. Update passes the new scale to Say, which stamps the moment; later frames compare
 * against that stamp to hide the card.
 */
#include "story/GameSpeed.h"

#include <cmath>
#include <cstdio>

#include "host/Object.h"
#include "host/Time.h"
#include "host/input/Input.h"
#include "host/ui/Label.h"

std::string GameSpeed::WordFor(float scale) {
    char digits[16];
    if (scale == std::floor(scale))
        std::snprintf(digits, sizeof digits, "%d", int(scale));
    else
        std::snprintf(digits, sizeof digits, "%.1f", double(scale));
    return std::string("Speed \u00D7") + digits;
}

void GameSpeed::Say(float scale) {
    // Without a card or label the speed still changes, only silently.
    if (!card || !word) return;
    word->SetText(WordFor(scale));
    card->SetActive(true);
    // Unscaled time keeps the card up equally long at every game speed.
    m_saidAt = host::Time::unscaledTime;
}

void GameSpeed::Update() {
    using host::Input;
    using host::KeyCode;
    bool pressed = false;
    // Checked in this order, so the later key wins when several go down in one frame.
    if (Input::GetKeyDown(KeyCode::Alpha1)) host::Time::timeScale = 1, pressed = true;
    if (Input::GetKeyDown(KeyCode::Alpha2)) host::Time::timeScale = gameSpeed, pressed = true;
    if (Input::GetKeyDown(KeyCode::Alpha3)) host::Time::timeScale = gameSpeed + gameSpeed, pressed = true;
    if (pressed) Say(host::Time::timeScale);
    if (card && card->activeSelf() && host::Time::unscaledTime - m_saidAt >= wordSeconds)
        card->SetActive(false);
}
