/*
 * Turns a tap on a choice into a call on Reading, ReadAloud, Sound or the host's language, and
 * colours the choices to match. Each setting travels as one int: Current reads it into that form
 * and Choose writes it back. The page keeps no copy of what is in force; Refresh asks Current
 * again for each choice, after a tap and whenever the page is enabled.
 */
#include "start/ReadingPage.h"

#include "host/Language.h"
#include "host/ui/Accessible.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "shell/AudioEnum.h"
#include "shell/ReadAloud.h"
#include "shell/Reading.h"
#include "shell/ShellArt.h"
#include "shell/Sound.h"

int ReadingPage::Current(Setting setting) {
    switch (setting) {
        case Setting::TextSize:
            return Reading::TextSize();
        case Setting::Pace:
            return int(Reading::GetPace());
        case Setting::ReduceMotion:
            return Reading::ReduceMotion() ? 1 : 0;
        case Setting::HighContrast:
            return Reading::HighContrast() ? 1 : 0;
        case Setting::ReadAloud:
            return ReadAloud::Enabled() ? 1 : 0;
        case Setting::Volume:
            return Sound::Volume();
        case Setting::Mute:
            return Sound::Muted() ? 1 : 0;
        case Setting::Language: {
            const auto languages = host::AvailableLanguages();
            for (size_t i = 0; i < languages.size(); ++i)
                if (languages[i].code == host::CurrentLanguage()) return int(i);
            // No place in the list is -1, so a language choice with a real place does not show as
            // chosen.
            return -1;
        }
    }
    return 0;
}

void ReadingPage::Choose(Setting setting, int value) {
    switch (setting) {
        case Setting::TextSize:
            Reading::SetTextSize(value);
            break;
        case Setting::Pace:
            Reading::SetPace(Reading::Pace(value));
            break;
        case Setting::ReduceMotion:
            Reading::SetReduceMotion(value != 0);
            break;
        case Setting::HighContrast:
            Reading::SetHighContrast(value != 0);
            break;
        case Setting::ReadAloud:
            ReadAloud::SetEnabled(value != 0);
            break;
        case Setting::Volume:
            Sound::SetVolume(value);
            break;
        case Setting::Mute:
            Sound::SetMuted(value != 0);
            break;
        // A place outside the list changes nothing: with three languages, 3 and -1 are both
        // ignored, though the sound and the refresh below still follow.
        case Setting::Language:
            // Texts written from now on speak it; the screens built at start-up follow at the next one.
            if (const auto languages = host::AvailableLanguages();
                value >= 0 && size_t(value) < languages.size())
                host::ChooseLanguage(languages[size_t(value)].code);
            break;
    }
    // Comes after the setters, so a new volume or mute is already set when the sound is asked for.
    ShellArt::PlaySound(AudioManaging::AudioEnum::Button_Default);
    Refresh();
}

void ReadingPage::Refresh() {
    for (const Choice& c : Choices) {
        // Matches by exact value: a volume of 55 in a row offering 50 and 60 leaves both open.
        const bool chosen = Current(c.setting) == c.value;
        if (c.face) c.face->SetColor(chosen ? ChosenFace : OpenFace);
        if (c.caption) c.caption->SetColor(chosen ? ChosenInk : OpenInk);
        if (c.spoken) c.spoken->state = chosen ? "Selected" : "";
    }
}

void ReadingPage::OnEnable() { Refresh(); }
