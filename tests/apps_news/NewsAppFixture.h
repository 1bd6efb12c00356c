#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhoneFixture.h"
#include "story/AppExecution.h"

class NewsAppController;

// The news app's real scene in the small phone. Pictures come from a temporary assets folder
// holding news_pic/harbour.png (3 × 2 pixels) and news_pic/broken.png (not a picture).
class NewsAppFixture : public testing_support::PhoneFixture {
protected:
    using Table = testing_support::FixtureDb::Table;

    NewsAppFixture() : PhoneFixture(Utility::News) {}

    testing_support::TempDir assets;
    testing_support::LogCapture log;
    Lines finished;  // ids of the items whose callback ran, in order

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

    // Headlines of the feed, top first.
    Lines Feed() const;
    // "Title order" for every content row, in row order.
    Lines Orders();
};
