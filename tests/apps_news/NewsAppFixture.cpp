/*
 * Sets up the news app over a temporary picture folder and gives the tests short ways to add
 * history, deliver items and read back what is shown or stored. A pending item exists twice, as a
 * News row with show order 0 and as a node whose callback notes its ID in the finished list. Feed
 * reads the headlines from the scene itself, while Orders reads the table, so the two can be
 * checked against each other.
 */
#include "NewsAppFixture.h"

#include <cstdint>
#include <filesystem>

#include "apps/news/NewsAppController.h"
#include "apps/news/NewsOperations.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "layouts/NewsAppLayout.h"
#include "story/AppExecutionModule.h"

using host::Object;

namespace {

// A 3 × 2 red PNG.
const std::vector<uint8_t> kPicture = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12,
    0x16, 0xF1, 0x4D, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
    0xCF, 0xC0, 0x00, 0x41, 0x0C, 0x70, 0x16, 0x00, 0x41, 0xD2, 0x05, 0xFB, 0x87, 0xF0, 0xB9,
    0x48, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

}  // namespace

// The asset path and both picture files are ready before the base fixture starts the phone, so
// nothing can look for them too early.
void NewsAppFixture::SetUp() {
    host::Storage::SetAppDataPath(assets.path());
    std::filesystem::create_directories(assets.File("news_pic"));
    host::Storage::WriteAllBytes(assets.File("news_pic/harbour.png"), kPicture);
    host::Storage::WriteAllText(assets.File("news_pic/broken.png"), "not a picture");

    PhoneFixture::SetUp();
}

void NewsAppFixture::Boot() { PhoneFixture::Boot(RegisterNewsAppScene); }

NewsAppController* NewsAppFixture::App() const { return NewsAppController::Instance; }

// The ID is derived from the order number, 2 giving "h2", so use each number once per test.
void NewsAppFixture::Shown(int order, const std::string& title, const std::string& icon) {
    db.Insert("News", {"ID", "Title", "Content", "Icon", "ShowOrder"},
              {{"h" + std::to_string(order), title, "About " + title, icon, order}});
}

// Writes the content row at once but does not deliver the node; the test chooses when to pass it
// to Deliver. Closing the app later replaces the 0 with a real show order.
std::shared_ptr<NewsExec> NewsAppFixture::Item(const std::string& id, const std::string& title,
                                               const std::string& icon) {
    db.Insert("News", {"ID", "Title", "Content", "Icon", "ShowOrder"},
              {{id, title, "About " + title, icon, 0}});
    auto news = std::make_shared<NewsExec>();
    news->AppExe_Id = id;
    news->title = title;
    news->description = "About " + title;
    news->iconPath = icon;
    news->appCallback = Recorder(nullptr, id, finished);
    return news;
}

void NewsAppFixture::Deliver(const std::shared_ptr<NewsExec>& node) {
    AppExecutionModule::Instance->Execute(node);
}

NewsAppFixture::Lines NewsAppFixture::Feed() const {
    Lines titles;
    for (Object* entry : App()->NewsOperations->contentContainer->gameObject()->Children()) {
        // Entries cleared by a redraw may still be listed as children, and counting them would
        // repeat headlines.
        if (entry->isDestroyed()) continue;
        if (Object* title = entry->Find("Title and Icon/Title/TitleFill"))
            titles.push_back(title->GetComponent<host::Label>()->text());
    }
    return titles;
}

// Sorted by insertion and not by show order, so expected lists follow the order in which the test
// called Shown and Item.
NewsAppFixture::Lines NewsAppFixture::Orders() {
    Lines lines;
    for (auto& row : db.Rows("SELECT Title, ShowOrder FROM News ORDER BY rowid"))
        lines.push_back(row[0] + " " + row[1]);
    return lines;
}
