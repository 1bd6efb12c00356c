#include "layouts/GameScenes.h"

#include "host/input/KeyboardFocus.h"
#include "layouts/BankAppLayout.h"
#include "layouts/CircleAppLayout.h"
#include "layouts/HomePageLayout.h"
#include "layouts/MailAppLayout.h"
#include "layouts/NewsAppLayout.h"
#include "layouts/Palette.h"
#include "layouts/SettingsAppLayout.h"
#include "layouts/StartLayout.h"
#include "layouts/TextAppLayout.h"
#include "shell/Reading.h"

void RegisterGameScenes() {
    // The keyboard's ring in the accent of the buttons it lands on, with their round corners.
    // Dark outside, white inside: seen on the blue controls and on white alike.
    host::KeyboardFocus::ringStyle = {Palette::TextPrimary, 6, 32, 4, host::Color::White()};
    // High contrast: the greys of text and the near-black become black.
    Reading::contrasted = [](host::Color c) {
        for (host::Color grey :
             {Palette::TextPrimary, Palette::TextSecondary, Palette::TextTertiary, Palette::MoneyNeutral})
            if (c.r == grey.r && c.g == grey.g && c.b == grey.b) return host::Color{0, 0, 0, c.a};
        return c;
    };
    RegisterStartScene();
    RegisterHomePageScene();
    RegisterTextAppScene();
    RegisterMailAppScene();
    RegisterNewsAppScene();
    RegisterBankAppScene();
    RegisterCircleAppScene();
    RegisterSettingsAppScene();
}
