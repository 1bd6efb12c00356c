/*
 * Takes pictures of the news app filled with the story's own rows, once with a banner and twice
 * with the feed open. Three items are delivered and finished by opening and closing the app, then
 * a fourth arrives, so the feed mixes history with one new item. The checks confirm that each
 * entry has a bitmap icon.
 */
#include "PhoneLook.h"
#include "apps/news/NewsAppController.h"
#include "apps/news/NewsOperations.h"
#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/ScrollRect.h"
#include "shell/ViewController.h"
#include "story/AppCallback.h"
#include "story/AppExecutionModule.h"

namespace {

using testing_support::PhoneLook;

// Items as the situation loader builds them from the shipped rows.
std::shared_ptr<NewsExec> FromRow(const std::vector<std::string>& row) {
    // Expects the columns in the order of the query below: ID, title, content, icon.
    auto news = std::make_shared<NewsExec>();
    news->AppExe_Id = row[0];
    news->title = row[1];
    news->description = row[2];
    news->iconPath = row[3];
    news->appCallback = std::make_shared<AppCallback>();
    return news;
}

TEST_F(PhoneLook, TheNewsFeedWithPictures) {
    auto rows = db.Rows("SELECT ID, Title, Content, Icon FROM News ORDER BY rowid");
    // Rows 0 to 3 are used by index, so stop here if there are fewer.
    ASSERT_GE(rows.size(), 4u);
    // Three read earlier, one just arrived.
    for (size_t i = 0; i < 3; ++i) AppExecutionModule::Instance->Execute(FromRow(rows[i]));
    Open(Utility::News);
    // Closing finishes the first three, so the banner that follows is for the fourth alone.
    ViewController::Instance->CloseAppWindow();
    host.runner.RunFor(1.5);
    AppExecutionModule::Instance->Execute(FromRow(rows[3]));
    host.runner.RunFor(1);
    screen.Shot("news_banner.png");

    Open(Utility::News);
    screen.Shot("news_feed.png");
    NewsAppController* app = NewsAppController::Instance;
    // Three finished items and one pending.
    ASSERT_EQ(app->NewsOperations->newsListObject.size(), 4u);
    for (host::Object* entry : app->NewsOperations->newsListObject) {
        const auto& picture =
            entry->Find("Title and Icon/IconContainer/Icon")->GetComponent<host::Image>()->sprite();
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->isVector()) << "every shipped item has its picture";
    }
    // Position 0 is the bottom of the feed, where the oldest items are.
    app->scroll->SetVerticalNormalizedPosition(0);
    host.runner.Frames(2);
    screen.Shot("news_feed_end.png");
}

}  // namespace
