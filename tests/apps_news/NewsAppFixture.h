#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "story/AppExecution.h"

class NewsAppController;
class NotificationController;
class ViewController;

// The news app's real scene in a small phone: the app window, the banner stack and the two story
// dispatchers. Pictures come from a temporary assets folder holding news_pic/harbour.png (3 × 2
// pixels) and news_pic/broken.png (not a picture).
class NewsAppFixture : public testing::Test {
protected:
    using Table = testing_support::FixtureDb::Table;
    using Lines = std::vector<std::string>;

    testing_support::HostFixture host;
    testing_support::TempDir assets;
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    testing_support::LogCapture log;
    Lines finished;  // ids of the items whose callback ran, in order

    ViewController* vc = nullptr;
    NotificationController* banners = nullptr;

    void SetUp() override;

    // Builds the scene and runs its first frame: the app registers and reads its history.
    void Boot();
    NewsAppController* App() const;

    // An item already in the history under this order number.
    void Shown(int order, const std::string& title, const std::string& icon = "harbour");
    // A news node with its content row (not shown yet) and a callback recording it in `finished`.
    std::shared_ptr<NewsExec> Item(const std::string& id, const std::string& title,
                                   const std::string& icon = "harbour");
    void Deliver(const std::shared_ptr<NewsExec>& node);

    void Open();
    void Close();

    // Headlines of the feed, top first.
    Lines Feed() const;
    // Identifiers of the news banners on screen.
    Lines NewsBanners() const;
    // "Title order" for every content row, in row order.
    Lines Orders();
};
