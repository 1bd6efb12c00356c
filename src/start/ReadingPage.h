#pragma once
#include <vector>

#include "host/Component.h"
#include "host/Math.h"

namespace host {
class Accessible;
class Image;
class Label;
}  // namespace host

// The settings app's reading page: each setting is a row of choices, the one in force filled.
// A tap stores the choice and it applies at once.
class ReadingPage : public host::Component {
public:
    // Language's value is the place of the language in host::AvailableLanguages().
    enum class Setting { TextSize, Pace, ReduceMotion, HighContrast, ReadAloud, Volume, Mute, Language };
    struct Choice {
        Setting setting;
        int value;
        host::Image* face = nullptr;
        host::Label* caption = nullptr;
        host::Accessible* spoken = nullptr;  // says which one is chosen
    };
    // Set in the layout: every choice, and the colours of a chosen and an open one.
    std::vector<Choice> Choices;
    host::Color ChosenFace, ChosenInk, OpenFace, OpenInk;

    static int Current(Setting setting);
    void Choose(Setting setting, int value);
    // Shows which choice of each row is in force.
    void Refresh();

protected:
    void OnEnable() override;
};
