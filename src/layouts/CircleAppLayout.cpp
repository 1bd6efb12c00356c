/*
 * Builds the circle app's scene: one root object holding the controller, the activity store and
 * the TeamOperations component, and under the app's screen a single scrolling page. The builders
 * pass the TeamOperations pointer down and fill in its labels and feed container as they create
 * them, so it has to exist before the page does. Feed rows are not made here; TeamOperations gets
 * a prefab whose builder makes one row per call.
 */
#include "layouts/CircleAppLayout.h"

#include <string>

#include "apps/circle/TeamAppController.h"
#include "apps/circle/TeamDataManager.h"
#include "apps/circle/TeamOperations.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Translate.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "layouts/AppDescriptors.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "shell/RowDivider.h"

using namespace LayoutKit;
using host::Object;

namespace {

constexpr float kW = 1080;  // the app window's content width
constexpr float kMargin = 32;
constexpr float kCardW = kW - 2 * kMargin;
// The avatar spans 40 to 136, which leaves a gap of 32.
constexpr float kTextX = 168;  // feed text starts right of the avatar
// More rows than a playthrough writes: membership counts only the loaded page.
constexpr int kActivitiesObtainedCount = 1000;

const host::Color kCircleBase = host::Color::Hex(0xF59E2B);

// One feed entry. Its first child holds "SenderAndTime/Sender" and "Message"; the avatar and
// the divider stay out of the layout.
Object* BuildMessageHolder(Object* parent) {
    Object* row = Object::Create("MessageHolder", parent);
    Column(row, {kTextX, 40, 30, 34}, 0);
    // Created before the avatar and the divider, so that it stays the row's first child.
    Object* body = Object::Create("Body", row);
    Column(body, {}, 6);
    Object* header = Object::Create("SenderAndTime", body);
    Height(header, 56);
    // 1016 - 168 - 40 = 808 wide: the card's width less the text inset and the right padding.
    Text("Sender", header, "", 0, 0, kCardW - kTextX - 40, 56, {42, true, Palette::TextPrimary});
    // The story date at the header's right, for a story with dates.
    Text("Time", header, "", kCardW - kTextX - 40 - 200, 0, 200, 56,
         {34, false, Palette::TextSecondary, host::TextAlignment::Right})
        ->gameObject()
        ->SetActive(false);
    FlowText("Message", body, {40, false, Palette::TextSecondary, {}, false}, 10);

    Object* avatar = Box("Avatar", row, 40, 30, 96, 96);
    IgnoreLayout(avatar);
    // Two faces; the feed shows the one for what the member did.
    Object* joined = Box("Joined", avatar, 0, 0, 96, 96);
    Picture("Disc", joined, "circle", 0, 0, 96, 96, kCircleBase);
    Picture("Person", joined, "person", 20, 20, 56, 56, Palette::TextOnColour);
    Object* left = Box("Left", avatar, 0, 0, 96, 96);
    Picture("Disc", left, "circle", 0, 0, 96, 96, Palette::TextTertiary);
    Picture("Person", left, "person_left", 20, 20, 56, 56, Palette::TextOnColour);
    // Both faces fill the same 96-unit box, so one at a time should be active. A new row starts
    // with the joined face.
    left->SetActive(false);
    Object* divider = Object::Create("Divider", row);
    IgnoreLayout(divider);
    // Pinned to the row's bottom edge, so it follows when a long message makes the row taller. It
    // runs from the text's left edge to 32 short of the right edge and is 1.5 high.
    divider->transform()->SetAnchors({0, 0}, {1, 0});
    divider->transform()->SetPivot({0.5f, 0});
    divider->transform()->SetOffsetMin({kTextX, 0});
    divider->transform()->SetOffsetMax({-32, 1.5f});
    Face(divider, Palette::Divider, 0, false);
    row->AddComponent<RowDivider>()->divider = divider;
    return row;
}

// The count in the circle's colour beside the title, and the member line under them.
void BuildMembersCard(Object* page, TeamOperations* team) {
    Object* card = Object::Create("MembersCard", page);
    Face(card, Palette::Surface, 28, false);
    Column(card, {40, 40, 36, 40}, 20);
    Object* top = Object::Create("CountRow", card);
    Height(top, 128);
    Picture("Badge", top, "circle", 0, 4, 120, 120, kCircleBase);
    // Shares the badge's rectangle, which centres the number on the disc.
    team->numOfMembers = Text("NumOfMembers", top, "0", 0, 4, 120, 120,
                              {56, true, Palette::TextOnColour, host::TextAlignment::Center});
    Text("Title", top, _("Your circle"), 152, 14, 700, 60, {46, true, Palette::TextPrimary});
    Text("Subtitle", top, _("The people in your corner"), 152, 74, 700, 48,
         {36, false, Palette::TextSecondary});
    team->members = FlowText("Members", card, {40, false, Palette::TextPrimary, {}, false}, 12);
}

host::ScrollRect* BuildPage(Object* screen, TeamOperations* team) {
    host::ScrollRect* scroll = CardPage(screen, kMargin);
    Object* page = scroll->content->gameObject();

    BuildMembersCard(page, team);
    Object* feed = TitledList(page, "FeedHeader", "Activity", "Feed");
    EmptyNote(feed, _("No activity yet"));
    team->messageContainer = feed->transform();
    team->messageHolder = host::Prefab{"MessageHolder", BuildMessageHolder};
    return scroll;
}

}  // namespace

// The controller's links are set before AppScreen is called with it, and the screen is hidden
// last, once the page is in place.
void BuildCircleApp() {
    Object* root = Object::Create("CircleApp");
    auto* app = root->AddComponent<TeamAppController>();
    app->SetAppInfo(AppDescriptors::Make(Utility::Team));
    app->TeamDataManager = root->AddComponent<TeamDataManager>();
    auto* team = root->AddComponent<TeamOperations>();
    app->TeamOperations = team;
    app->ActivitiesObtainedCount = kActivitiesObtainedCount;

    Object* screen = AppScreen(app);
    BuildPage(screen, team);
    HideScreenUntilWindowed(app);
}

// Registers the builder under the scene's name; nothing is created until that scene is loaded.
void RegisterCircleAppScene() { host::SceneManager::Register(AppDescriptors::kCircleScene, BuildCircleApp); }
