// Every text of a playthrough still fits when the words are a third longer (en-XA) or run right to
// left (ar-XB): nothing spills out of its box or is cut short.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "InProcessPlay.h"
#include "TestSupport.h"
#include "apps/text/LabelFitter.h"
#include "database/Sqlite.h"
#include "host/Language.h"
#include "host/Object.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "layouts/GameScenes.h"
#include "player/AutoPlayer.h"
#include "shell/ViewController.h"
#include "start/SettingAppController.h"
#include "start/SettingViewController.h"

namespace {

// Half a unit of a 1080-unit canvas is rounding, not a clipped letter.
constexpr float kSlack = 0.5f;

// The story's texts as the game shows them in the pseudo-language `code`, one after another.
std::string StoryTexts(const std::string& code) {
    DataBank::Connection db(std::string(KEELSTONE_ASSETS_DIR) + "/Keelstone_db_v1.db");
    std::string all;
    for (const char* sql :
         {"SELECT Content FROM Text", "SELECT BankSummary FROM Text", "SELECT TeamMessage FROM Text",
          "SELECT Subject FROM Mail", "SELECT Content FROM Mail", "SELECT Option FROM Mail",
          "SELECT BankSummary FROM Mail", "SELECT TeamMessage FROM Mail", "SELECT Title FROM News",
          "SELECT Content FROM News", "SELECT BankSummary FROM News", "SELECT Text FROM Epilogue"}) {
        DataBank::Statement rows = db.Prepare(sql);
        // Options are a list, the rest are shown a line (or a paragraph) at a time.
        const char by = std::string(sql).find("Option") != std::string::npos ? ',' : '\n';
        while (rows.Step()) {
            const std::string text = rows.Text(0);
            for (size_t start = 0; start <= text.size();) {
                const size_t end = std::min(text.find(by, start), text.size());
                all += host::Pseudo(text.substr(start, end - start), code) + "\n";
                start = end + 1;
            }
        }
    }
    return all;
}

// Whether a label shows a story line: those are fitted by their own previews and banners, which
// cut them short on purpose, in every language.
bool FromTheStory(const std::string& text, const std::string& story) {
    const std::string start = text.substr(0, std::min<size_t>(text.find('\n'), 16));
    return start.size() >= 4 && story.find(start) != std::string::npos;
}

// Whether a label shows a text of the interface, pseudo-localised: story lines are not, and a
// preview of one is built to end in "…".
bool FromTheInterface(const std::string& text) {
    if (text.find("\u202E") != std::string::npos) return true;  // ar-XB
    // en-XA says every vowel twice, accented; no name or story line does.
    for (const char* accented : {"áá", "éé", "íí", "öö", "ûû", "ÅÅ", "ÉÉ", "ÎÎ", "ÖÖ", "ÛÛ"})
        if (text.find(accented) != std::string::npos) return true;
    return false;
}

// Why a shown label does not hold its text, or empty when it does.
std::string Clipped(host::Label& label, const std::string& story) {
    if (!FromTheInterface(label.text()) || FromTheStory(label.text(), story)) return "";
    if (auto* fitter = label.GetComponent<LabelFitter>(); fitter && label.text() != fitter->defaultText)
        return "cut to \"" + label.text() + "\"";
    const host::Rect box = label.transform()->rect();
    if (box.width <= 0 || box.height <= 0) return "";
    if (!label.enableWordWrapping() && label.preferredWidth() > box.width + kSlack)
        return "wider than its box (" + std::to_string(int(label.preferredWidth())) + " > " +
               std::to_string(int(box.width)) + ")";
    // A single line standing a little taller than its box is drawn whole; only wrapped text loses
    // lines to the height.
    if (label.enableWordWrapping() && label.preferredHeight() > box.height + kSlack)
        return "taller than its box (" + std::to_string(int(label.preferredHeight())) + " > " +
               std::to_string(int(box.height)) + ")";
    return "";
}

// A label counts once it has held the same text, still clipped, at two looks in a row: a text
// just set waits a frame for its layout group to size its box.
struct Looker {
    std::string story;
    std::map<host::Label*, std::string> pending;
    std::set<std::string> faults;

    void Look() {
        std::map<host::Label*, std::string> now;
        for (host::Object* root : host::World::Get().Roots())
            for (host::Label* label : root->GetComponentsInChildren<host::Label>()) {
                if (label->text().empty() || label->color().a <= 0) continue;
                const std::string why = Clipped(*label, story);
                if (why.empty()) continue;
                const std::string fault = label->gameObject()->Path() + ": " + why + " — " + label->text();
                if (auto it = pending.find(label); it != pending.end() && it->second == fault)
                    faults.insert(fault);
                now[label] = fault;
            }
        pending = std::move(now);
    }
};

class PseudoLanguageLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(PseudoLanguageLayout, EveryScreenOfAPlaythroughHoldsItsText) {
    testing_support::HostFixture host;
    host::SetLanguage(GetParam());
    AutoPlayer* player = e2e::StartFirstReplyPlay(1);

    host::HeadlessRunner runner(0.05f);
    Looker looker;
    looker.story = StoryTexts(GetParam());
    for (int frame = 0; !player->Finished() && frame < 20000; ++frame) {
        runner.Frame();
        if (frame % 4 == 0) looker.Look();
    }
    host::Time::timeScale = 1;
    ASSERT_TRUE(player->Finished()) << player->Failure();

    // The pages a playthrough need not open: every page of Settings, and the dialog to start over.
    ASSERT_NE(SettingAppController::Instance, nullptr);
    SettingViewController* view = SettingAppController::Instance->ViewController;
    ViewController::Instance->OpenApp(Utility::Setting);
    auto settle = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            runner.Frame();
            if (i % 4 == 0) looker.Look();
        }
    };
    settle(90);
    for (const char* page :
         {"Profile", "About", "Help", "Reading", "Sound", "Language", "GameLog", "LookBack"}) {
        view->HideAllPages();
        view->OpenPage(page);
        settle(12);
    }
    view->OpenPage("Switch");
    settle(12);
    host::SetLanguage("en");
    std::string all;
    for (const std::string& f : looker.faults) all += "\n  " + f;
    EXPECT_TRUE(looker.faults.empty()) << looker.faults.size() << " clipped texts:" << all;
}

INSTANTIATE_TEST_SUITE_P(Pseudo, PseudoLanguageLayout, ::testing::Values("en-XA", "ar-XB"),
                         [](const auto& p) {
                             std::string name = p.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
