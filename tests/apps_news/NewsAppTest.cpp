/*
 * Follows news items through their whole life in the app: delivered and announced by a banner,
 * drawn in the feed at an opening, then finished at a closing, when their callbacks run and their
 * order number is written. The fixture tests drive this with Deliver, OpenApp and CloseApp and
 * compare the banners, the feed, the `finished` list and the stored order numbers. Timing decides
 * the outcome, so separate tests deliver while the app is open, while it slides shut and from
 * inside another item's callback. The last two tests need no scene and check picture paths and the
 * ordering of stored items on their own.
 */
#include <algorithm>
#include <stdexcept>

#include "NewsAppFixture.h"
#include "apps/news/NewsAppController.h"
#include "apps/news/NewsDataManager.h"
#include "apps/news/NewsOperations.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "shell/ViewController.h"
#include "story/AppCallback.h"

namespace {

using host::Object;

host::Image* IconOf(Object* entry) {
    return entry->Find("Title and Icon/IconContainer/Icon")->GetComponent<host::Image>();
}

// A missing sprite and a vector sprite both count as no picture; a loaded PNG is neither.
bool ShowsAPicture(Object* entry) {
    const host::SpritePtr& sprite = IconOf(entry)->sprite();
    return sprite && !sprite->isVector();
}

TEST_F(NewsAppFixture, TheFeedShowsPendingItemsNewestFirstAboveTheHistoryAndClosingFinishesThem) {
    Shown(1, "Ferry fares rise");
    Shown(2, "Harbour wall repaired");
    // Items have a content row from the start but no place in the history yet; they get their
    // order number at the closing that finishes them.
    auto a = Item("a", "Storm warning"), b = Item("b", "Market moves"), c = Item("c", "School reopens");
    Boot();
    for (auto& item : {a, b, c}) Deliver(item);
    EXPECT_EQ(BannerIds(), (Lines{"School reopens", "Market moves", "Storm warning"}));

    OpenApp();
    EXPECT_EQ(Feed(), (Lines{"School reopens", "Market moves", "Storm warning", "Harbour wall repaired",
                             "Ferry fares rise"}));
    EXPECT_TRUE(App()->notifiId.empty());
    EXPECT_TRUE(BannerIds().empty());
    EXPECT_TRUE(log.Has("Before Updating View"));
    EXPECT_TRUE(log.Has("After Updating View"));
    EXPECT_FLOAT_EQ(App()->scroll->verticalNormalizedPosition(), 1);
    EXPECT_TRUE(finished.empty());  // shown, not finished

    CloseApp();
    EXPECT_EQ(finished, (Lines{"a", "b", "c"}));
    // Finished together, so under one order number above every earlier one.
    EXPECT_EQ(Orders(), (Lines{"Ferry fares rise 1", "Harbour wall repaired 2", "Storm warning 3",
                               "Market moves 3", "School reopens 3"}));
    EXPECT_TRUE(App()->currentlyExecutingNews.empty());
    // Two items from the history and the three just finished.
    EXPECT_EQ(App()->NewsDataManager->GetNewsContentCount(), 5);

    // Back in the order the player saw them, though they share one order number.
    OpenApp();
    EXPECT_EQ(Feed(), (Lines{"School reopens", "Market moves", "Storm warning", "Harbour wall repaired",
                             "Ferry fares rise"}));
    CloseApp();
    EXPECT_EQ(finished.size(), 3u);  // nothing runs twice
}

TEST_F(NewsAppFixture, AnItemArrivingWhileTheAppIsOpenRaisesNoBannerAndWaitsForTheNextOpening) {
    auto a = Item("a", "Storm warning");
    Boot();
    OpenApp();
    // The open feed is not redrawn for this item, yet the closing below finishes it, because it
    // arrived before the closing began. With no history to follow, it takes order number 1.
    Deliver(a);
    host.runner.Frames(2);
    EXPECT_TRUE(BannerIds().empty());
    EXPECT_TRUE(Feed().empty());

    CloseApp();
    EXPECT_EQ(finished, (Lines{"a"}));
    EXPECT_EQ(Orders(), (Lines{"Storm warning 1"}));
    OpenApp();
    EXPECT_EQ(Feed(), (Lines{"Storm warning"}));
}

// The sliding feed never showed it: it stays pending, with its banner and in the unread count,
// shows at the next opening and is finished at the closing after that.
TEST_F(NewsAppFixture, AnItemArrivingWhileTheWindowSlidesClosedStaysPendingAndAnnounced) {
    auto a = Item("a", "Storm warning");
    Boot();
    OpenApp();
    // This starts the slide and returns at once. Until the slide ends the app is still the current
    // controller, so being current is not enough to treat a new item as seen.
    vc->CloseAppWindow();
    host.runner.Frames(3);
    ASSERT_EQ(vc->CurrentAppController(), App());  // still sliding down
    Deliver(a);
    RunUntil([&] { return !vc->CurrentAppController(); }, 5);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(BannerIds(), (Lines{"Storm warning"}));
    EXPECT_EQ(App()->UnreadCount(), 1);
    OpenApp();
    EXPECT_EQ(Feed(), (Lines{"Storm warning"}));
    EXPECT_TRUE(BannerIds().empty());
    CloseApp();
    EXPECT_EQ(finished, (Lines{"a"}));
    EXPECT_EQ(App()->UnreadCount(), 0);
}

TEST_F(NewsAppFixture, AnItemDeliveredByACallbackWhileClosingIsFinishedInTheSamePass) {
    auto a = Item("a", "Storm warning"), b = Item("b", "Storm passes");
    // Running a's callback delivers b while the closing is still working through the pending
    // items. The pass has to pick up what is added during it, and b gets the same order number, 1,
    // as a.
    a->appCallback->AppExecution = b;
    Boot();
    Deliver(a);
    OpenApp();
    CloseApp();
    EXPECT_EQ(finished, (Lines{"a", "b"}));
    EXPECT_EQ(Orders(), (Lines{"Storm warning 1", "Storm passes 1"}));
    EXPECT_TRUE(App()->currentlyExecutingNews.empty());
    // The app was already closed when it arrived, so it was announced.
    EXPECT_EQ(BannerIds(), (Lines{"Storm passes"}));
    OpenApp();
    EXPECT_EQ(Feed().size(), 2u);
    EXPECT_TRUE(BannerIds().empty());
}

// A callback that throws while the app closes (a failed write, say): it runs once, the items
// around it are finished once each, and every item's shown order is still written.
TEST_F(NewsAppFixture, ACallbackThatThrowsWhileClosingRunsOnceAndLosesNoOtherItem) {
    // The failing item is the middle one, so the test covers an item finished before the exception
    // and one finished after it.
    auto a = Item("a", "Storm warning"), b = Item("b", "Market moves"), c = Item("c", "School reopens");
    int throws = 0;
    AppCallbackEvent::Listener failing;
    failing.target = this;
    failing.operation = "failing";
    failing.call = [&throws](const AppCallbackEvent::EventData&) {
        ++throws;
        throw std::runtime_error("progress not written");
    };
    // Item has already given b the callback that records it, so b still appears in `finished`
    // although this added listener throws.
    b->appCallback->CallbackFuntion.AddListener(failing, std::any());
    Boot();
    for (auto& item : {a, b, c}) Deliver(item);
    OpenApp();
    CloseApp();
    // A second opening and closing would run the failing callback again if b had stayed pending;
    // the count of 1 below rules that out.
    OpenApp();
    CloseApp();
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(finished, (Lines{"a", "b", "c"}));
    EXPECT_EQ(Orders(), (Lines{"Storm warning 1", "Market moves 1", "School reopens 1"}));
    EXPECT_TRUE(App()->currentlyExecutingNews.empty());
}

TEST_F(NewsAppFixture, EachEntryGetsItsPictureAndOneThatCannotBeReadLeavesAnEmptyIcon) {
    const std::string folder = "jar:file://" + assets.path() + "!/assets/news_pic/";
    Boot();
    Deliver(Item("a", "Good", "harbour"));
    Deliver(Item("b", "Missing", "lighthouse"));
    Deliver(Item("c", "Broken", "broken"));
    Deliver(Item("d", "Elsewhere", "../svg/app_news"));
    OpenApp();

    // Entry 0 is "Good", the first item delivered and the one that names the 3 × 2 harbour
    // picture. This list therefore does not run newest first as the feed does.
    auto entries = App()->NewsOperations->newsListObject;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(ShowsAPicture(entries[0]));
    EXPECT_FLOAT_EQ(IconOf(entries[0])->sprite()->width(), 3);
    EXPECT_FLOAT_EQ(IconOf(entries[0])->sprite()->height(), 2);
    // An entry whose picture fails stays in the feed with its text; the icon alone is left empty.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(ShowsAPicture(entries[i])) << i;
        EXPECT_TRUE(entries[i]->activeSelf()) << i;
    }
    EXPECT_EQ(log.Count("Tex Loaded"), 1);
    EXPECT_TRUE(log.HasError("Tex yet Loaded File not found: " + assets.path() + "/news_pic/lighthouse.png"));
    EXPECT_TRUE(log.HasError("News picture is not a PNG image: " + folder + "broken.png"));
    EXPECT_TRUE(log.HasError("News picture name leaves news_pic/: ../svg/app_news"));
    EXPECT_FALSE(log.Contains("app_news.png"));  // never read

    // Drawing the feed again while pictures are on their way: the cleared entries are skipped.
    log.Clear();
    // The second redraw clears the entries of the first before their pictures have arrived. Each
    // redraw asks for harbour once, hence two "Tex Loaded" lines, and the late picture for a
    // cleared entry must be dropped without harm.
    App()->OnShowBeforeTransition();
    App()->OnShowBeforeTransition();
    host.runner.Frames(3);
    EXPECT_EQ(log.Count("Tex Loaded"), 2);
    EXPECT_TRUE(ShowsAPicture(App()->NewsOperations->newsListObject[0]));
}

TEST(NewsOperations, PictureNamesStayInsideTheNewsPictureFolder) {
    testing_support::HostFixture host;
    host::Storage::SetAppDataPath("/game");
    struct Case {
        const char* name;
        const char* url;  // nullptr: refused
    } cases[] = {
        {"harbour", "jar:file:///game!/assets/news_pic/harbour.png"},
        {"city/harbour", "jar:file:///game!/assets/news_pic/city/harbour.png"},
        {"city/../harbour", "jar:file:///game!/assets/news_pic/harbour.png"},
        {"../svg/app_news", nullptr},
        {"city/../../Keelstone_db_v1.db#", nullptr},
        {"../../../etc/passwd", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What counts is where the path ends, not whether it contains "..": "city/../harbour" goes
        // down one and up one and stays in the folder, while "city/../../" ends one level above it
        // and gives no URL.
        auto url = NewsOperations::IconUrl(c.name);
        if (c.url) {
            ASSERT_TRUE(url);
            EXPECT_EQ(*url, c.url);
        } else {
            EXPECT_FALSE(url);
        }
    }
}

TEST(NewsDataManager, ItemsAreKeptOldestFirstAndItemsSharingAnOrderNumberAreAllKept) {
    testing_support::HostFixture host;
    auto* data = Object::Create("News")->AddComponent<NewsDataManager>();
    // The id is the order number, which items finished together share, so it does not identify an
    // item by itself. Picture and text are the same throughout, leaving the title to tell rows
    // apart.
    auto row = [](int id, const char* title) {
        return std::make_shared<NewsDataDesc>(id, title, "pic", "text");
    };
    // Read from the back, the input is A1, D3, C3, which is already oldest first. Sorting by
    // number alone while keeping the input order would put C before D.
    data->AcquiredLatestNewsContent({row(3, "C"), row(3, "D"), row(1, "A")});
    auto titles = [&] {
        std::vector<std::string> out;
        for (const auto& n : data->NewsData) out.push_back(n.title + std::to_string(n.indexInDatabase));
        return out;
    };
    // The rows come newest first: of the two shown at one closing, C is the later.
    EXPECT_EQ(titles(), (std::vector<std::string>{"A1", "D3", "C3"}));
    EXPECT_EQ(data->GetNews(2)->title, "C");
    EXPECT_EQ(data->GetNews(3), nullptr);

    // C with number 3 is already held and is not added again. E shares number 1 with A but has
    // another title, so it is kept, right after A.
    data->AppendPreviousNewsContent({row(3, "C"), row(2, "B"), row(1, "E")});
    EXPECT_EQ(titles(), (std::vector<std::string>{"A1", "E1", "B2", "D3", "C3"}));

    // Taking in the latest content replaces the whole list, where appending previous content
    // merges into it.
    data->AcquiredLatestNewsContent({row(4, "F")});
    EXPECT_EQ(titles(), (std::vector<std::string>{"F4"}));
}

}  // namespace
