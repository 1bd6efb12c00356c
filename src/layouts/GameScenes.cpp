#include "layouts/GameScenes.h"

#include "layouts/BankAppLayout.h"
#include "layouts/CircleAppLayout.h"
#include "layouts/HomePageLayout.h"
#include "layouts/LayerWiring.h"
#include "layouts/MailAppLayout.h"
#include "layouts/NewsAppLayout.h"
#include "layouts/SettingsAppLayout.h"
#include "layouts/StartLayout.h"
#include "layouts/TextAppLayout.h"

void RegisterGameScenes() {
    WireLayers();
    RegisterStartScene();
    RegisterHomePageScene();
    RegisterTextAppScene();
    RegisterMailAppScene();
    RegisterNewsAppScene();
    RegisterBankAppScene();
    RegisterCircleAppScene();
    RegisterSettingsAppScene();
}
