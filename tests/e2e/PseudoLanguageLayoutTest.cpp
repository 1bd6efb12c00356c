// Every text of a playthrough still fits when the words are a third longer (en-XA) or run right to
// left (ar-XB): nothing spills out of its box or is cut short.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "InProcessPlay.h"
#include "TestSupport.h"
#include "apps/text/LabelFitter.h"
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
std::string Clipped(host::Label& label) {
    if (!FromTheInterface(label.text())) return "";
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
    std::map<host::Label*, std::string> pending;
    std::set<std::string> faults;

    void Look() {
        std::map<host::Label*, std::string> now;
        for (host::Object* root : host::World::Get().Roots())
            for (host::Label* label : root->GetComponentsInChildren<host::Label>()) {
                if (label->text().empty() || label->color().a <= 0) continue;
                const std::string why = Clipped(*label);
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
