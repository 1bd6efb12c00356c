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

void RegisterGameScenes() {
    // The keyboard's ring in the accent of the buttons it lands on, with their round corners.
    host::KeyboardFocus::ringStyle = {Palette::Accent, 8, 32, 8};
    RegisterStartScene();
    RegisterHomePageScene();
    RegisterTextAppScene();
    RegisterMailAppScene();
    RegisterNewsAppScene();
    RegisterBankAppScene();
    RegisterCircleAppScene();
    RegisterSettingsAppScene();
}
