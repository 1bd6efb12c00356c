/*
 * Fills a start page button with a profile's name and id, and hands the id to the StartingModule
 * on a tap.
 */
#include "start/ButtonControl.h"

#include <algorithm>

#include "host/Instance.h"
#include "host/Object.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"
#include "shell/Contrast.h"
#include "shell/Reading.h"
#include "start/StartingModule.h"

host::Button* ButtonControl::Button() const { return GetComponent<host::Button>(); }

host::Label* ButtonControl::Text() const { return gameObject()->GetComponentInChildren<host::Label>(true); }

// The id is kept even when the button has no label. High contrast raises the contrast asked for to
// at least 7, so a minContrast of 4.5 becomes 7 and one of 8 stays 8.
void ButtonControl::SetContent(int profileId, host::Color fontColor, const std::string& buttonName) {
    ProfileId = profileId;
    if (host::Label* label = Text()) {
        // High contrast asks more of the names, as of every other text.
        label->SetColor(Contrast::Readable(
            fontColor, face, Reading::HighContrast() ? std::max(minContrast, 7.f) : minContrast));
        label->SetText(buttonName);
    }
}

void ButtonControl::OnClick() {
    if (StartingModule* starting = host::Find<StartingModule>()) starting->CheckProfileInfo(ProfileId);
}
