#include "layouts/NewsAppLayout.h"

#include <string>

#include "apps/news/NewsAppController.h"
#include "apps/news/NewsDataManager.h"
#include "apps/news/NewsOperations.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Translate.h"
#include "host/ui/Image.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "layouts/AppDescriptors.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "shell/EmptyListHint.h"

using namespace LayoutKit;
using host::Object;

namespace {

constexpr float kW = 1080;          // the app window's content width
constexpr float kMargin = 32;       // around and between the cards
constexpr float kCardPadding = 32;  // inside a card
constexpr float kPictureW = kW - 2 * kMargin - 2 * kCardPadding;
constexpr float kPictureH = kPictureW * 9 / 16;  // the pictures are drawn 16:9
// More than a playthrough shows, so the feed always holds every item.
constexpr int kNewsObtainedCount = 200;

// An icon that shows nothing until its picture arrives, so the container's placeholder shows
// through while it loads, or when the picture is missing.
host::SpritePtr EmptyPicture() {
    static host::SpritePtr empty = host::Sprite::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="9" viewBox="0 0 16 9"/>)",
        "news_empty");
    return empty;
}

// One card: "Title and Icon" (the picture in "IconContainer/Icon", the headline in
// "Title/TitleFill") over "Description".
Object* BuildEntry(Object* parent) {
    Object* card = Object::Create("NewsEntry", parent);
    Face(card, Palette::Surface, 28, false);
    Column(card, {kCardPadding, kCardPadding, kCardPadding, 40}, 20);

    Object* head = Object::Create("Title and Icon", card);
    Column(head, {}, 28);
    Object* frame = Object::Create("IconContainer", head);
    Height(frame, kPictureH);
    Face(frame, Palette::Surface2, 28, false);
    frame->AddComponent<host::Mask>();
    Picture("Placeholder", frame, "app_news", kPictureW / 2 - 48, kPictureH / 2 - 48, 96, 96,
            Palette::Surface);
    Object* icon = Object::Create("Icon", frame);
    icon->transform()->Stretch();
    auto* picture = icon->AddComponent<host::Image>();
    picture->SetSprite(EmptyPicture());
    picture->raycastTarget = false;

    // The item's story date, over its headline, for a story with dates.
    FlowText("Date", head, {34, false, Palette::TextSecondary, {}, false}, 0)->gameObject()->SetActive(false);
    Object* title = Object::Create("Title", head);
    Column(title, {}, 0);
    FlowText("TitleFill", title, {46, true, Palette::TextPrimary, {}, false}, 10);

    FlowText("Description", card, {40, false, Palette::TextSecondary, {}, false}, 14);
    return card;
}

// The scroll view of the feed; its column is the entries' container, closed by a quiet footer
// that stays last (entries go in at the top).
host::ScrollRect* BuildFeed(Object* screen) {
    Object* view = Object::Create("Feed", screen);
    view->transform()->Stretch();
    host::ScrollRect* scroll = ScrollColumn(view, "Entries", {kMargin, kMargin, kMargin, 64}, kMargin);

    Object* footer = Object::Create("Footer", scroll->content->gameObject());
    Height(footer, 96);
    Text("Caption", footer, _("That’s all the news for now"), 0, 24, kW - 2 * kMargin, 48,
         {34, false, Palette::TextTertiary, host::TextAlignment::Center});
    Object* none = Object::Create("EmptyNote", scroll->content->gameObject());
    Height(none, 96);
    Text("Caption", none, _("No news yet"), 0, 24, kW - 2 * kMargin, 48,
         {34, false, Palette::TextSecondary, host::TextAlignment::Center});
    auto* hint = view->AddComponent<EmptyListHint>();
    hint->list = scroll->content->gameObject();
    hint->hint = none;
    hint->whenRows = footer;
    return scroll;
}

}  // namespace

void BuildNewsApp() {
    Object* root = Object::Create("NewsApp");
    auto* app = root->AddComponent<NewsAppController>();
    app->SetAppInfo(AppDescriptors::Make(Utility::News));
    app->NewsDataManager = root->AddComponent<NewsDataManager>();
    // On the root, not the screen: picture reads must not end when the window blinks off and on.
    app->NewsOperations = root->AddComponent<NewsOperations>();
    app->NewsObtainedCount = kNewsObtainedCount;

    Object* screen = AppScreen(app);
    app->scroll = BuildFeed(screen);
    app->NewsOperations->contentContainer = app->scroll->content;
    app->NewsOperations->contents = host::Prefab{"NewsEntry", BuildEntry};
    HideScreenUntilWindowed(app);
}

void RegisterNewsAppScene() { host::SceneManager::Register(AppDescriptors::kNewsScene, BuildNewsApp); }
