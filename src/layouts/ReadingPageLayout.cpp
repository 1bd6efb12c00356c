/*
 * Builds the choices of the reading, sound and language pages as pills and ties them to a
 * ReadingPage component on the page's column. Reading and sound come from tables, one block per
 * setting; languages are listed at run time, so their block is laid out separately. Every pill is
 * entered in the page's Choices with its setting and value, and a tap passes the same pair to
 * Choose. Refresh runs last, when the colours are set and all pills are in the list.
 */
#include "layouts/ReadingPageLayout.h"

#include <string>
#include <vector>

#include "host/Object.h"
#include "host/Translate.h"
#include "host/ui/Accessible.h"
#include "host/ui/Image.h"
#include "layouts/LayoutKit.h"
#include "layouts/Palette.h"
#include "layouts/StartLayoutParts.h"
#include "shell/Reading.h"
#include "start/ReadingPage.h"

using host::Object;
using namespace LayoutKit;

namespace {

// The settings app's content area, less the page's margins.
constexpr float kW = 1080 - 2 * 56;
constexpr float kPillH = 112, kPillGap = 16;
// A hint has room for a second line: longer languages need it, and so does reading aloud's.
constexpr float kHintExtra = 44;
const LayoutKit::TextStyle kHint{34, false, Palette::TextSecondary, host::TextAlignment::TopLeft, false};

using Setting = ReadingPage::Setting;

// Title and hint stay untranslated in the tables and go through _ when the block is built. The
// title also names the block's object, which therefore keeps its name in every language.
struct Row {
    Setting setting;
    const char* title;
    const char* hint;
    std::vector<std::pair<const char*, int>> choices;  // caption, stored value
};

// Pills appear in the order written here, while the stored value is given beside each caption.
// Reordering choices is harmless to saved settings; changing a value is not.
const Row kRows[] = {
    {Setting::TextSize,
     M_("Text size"),
     M_("Messages, mail, news and banners."),
     {{M_("Normal"), 0}, {M_("Large"), 1}, {M_("Larger"), 2}}},
    {Setting::Pace,
     M_("Reading pace"),
     M_("How fast people type and how long they pause."),
     {{M_("Quick"), int(Reading::Pace::Quick)},
      {M_("Normal"), int(Reading::Pace::Normal)},
      {M_("Slow"), int(Reading::Pace::Slow)},
      {M_("Instant"), int(Reading::Pace::Instant)}}},
    {Setting::ReduceMotion,
     M_("Reduce motion"),
     M_("Windows, messages and banners fade instead of sliding."),
     {{M_("Off"), 0}, {M_("On"), 1}}},
    {Setting::HighContrast,
     M_("High contrast"),
     M_("Grey text becomes black."),
     {{M_("Off"), 0}, {M_("On"), 1}}},
    {Setting::ReadAloud,
     M_("Read aloud"),
     M_("The phone says what is on screen and what arrives. V turns it on and off."),
     {{M_("Off"), 0}, {M_("On"), 1}}},
};

const Row kSoundRows[] = {
    {Setting::Volume,
     M_("Volume"),
     M_("How loud every sound is."),
     {{"25%", 25}, {"50%", 50}, {"75%", 75}, {"100%", 100}}},
    {Setting::Mute, M_("Mute"), M_("No sound at all."), {{M_("Off"), 0}, {M_("On"), 1}}},
};

void BuildRow(Object* column, const Row& row, ReadingPage* page) {
    Object* block = Object::Create(row.title, column);
    // The sum is 368. Pills start at 188 and end at 300, so 68 units stay free before the next
    // block.
    Height(block, 96 + 60 + kHintExtra + kPillH + 56);
    Text("Title", block, _(row.title), 0, 0, kW, 64, {46, true, Palette::TextPrimary});
    Text("Hint", block, _(row.hint), 0, 72, kW, 48 + kHintExtra, kHint);
    const float n = float(row.choices.size());
    // The pills share the 968 units left after the gaps: three choices get (968 - 32) / 3 = 312
    // each, four get 230.
    const float w = (kW - (n - 1) * kPillGap) / n;
    float x = 0;
    for (const auto& [caption, value] : row.choices) {
        Object* pill =
            StartLayoutParts::PillButton(std::string(caption) + "Choice", block, x, 144 + kHintExtra, w,
                                         kPillH, Palette::Surface2, Palette::Accent, _(caption), 40);
        auto* spoken = pill->AddComponent<host::Accessible>();
        // A caption such as "On" fits several settings, so the spoken text is led by the setting's
        // title.
        spoken->prefix = _(row.title) + ": ";
        // The caption is looked up by the child name "Caption", so PillButton has to keep that
        // name.
        page->Choices.push_back({row.setting, value, pill->GetComponent<host::Image>(),
                                 pill->FindChild("Caption")->GetComponent<host::Label>(), spoken});
        // Setting and value are copied into the handler, which outlives this loop.
        pill->AddComponent<host::Button>()->onClick.AddListener(
            [ref = host::Ref<ReadingPage>(page), setting = row.setting, value = value] {
                if (ReadingPage* p = ref.Get()) p->Choose(setting, value);
            });
        x += w + kPillGap;
    }
}

// The table's length is deduced, so tables of different sizes share this code and a new row needs
// no count.
template <size_t N>
void BuildChoices(Object* column, const Row (&rows)[N]) {
    auto* page = column->AddComponent<ReadingPage>();
    page->ChosenFace = Palette::Accent;
    page->ChosenInk = Palette::TextOnColour;
    page->OpenFace = Palette::Surface2;
    page->OpenInk = Palette::Accent;
    for (const Row& row : rows) BuildRow(column, row, page);
    page->Refresh();
}

}  // namespace

void BuildReadingChoices(Object* column) { BuildChoices(column, kRows); }
void BuildSoundChoices(Object* column) { BuildChoices(column, kSoundRows); }

void BuildLanguageChoices(Object* column) {
    auto* page = column->AddComponent<ReadingPage>();
    page->ChosenFace = Palette::Accent;
    page->ChosenInk = Palette::TextOnColour;
    page->OpenFace = Palette::Surface2;
    page->OpenInk = Palette::Accent;
    const auto languages = host::AvailableLanguages();
    Object* block = Object::Create("Languages", column);
    // With three languages this is 240 + 3 * 128 = 624. The last pill ends at 556, leaving the
    // same 68 units below as a setting's block.
    Height(block, 96 + 60 + kHintExtra + float(languages.size()) * (kPillH + kPillGap) + 40);
    Text("Title", block, _("Language"), 0, 0, kW, 64, {46, true, Palette::TextPrimary});
    Text("Hint", block, _("Menus, buttons and pages. A story keeps its own words."), 0, 72, kW,
         48 + kHintExtra, kHint);
    for (size_t i = 0; i < languages.size(); ++i) {
        // The value is the position in AvailableLanguages(), not the language code, so it can only
        // be read back against a list in the same order.
        const int value = int(i);
        Object* pill = StartLayoutParts::PillButton(
            languages[i].code + "Choice", block, 0, 144 + kHintExtra + float(i) * (kPillH + kPillGap), kW,
            kPillH, Palette::Surface2, Palette::Accent, languages[i].name, 40);
        auto* spoken = pill->AddComponent<host::Accessible>();
        spoken->prefix = _("Language") + ": ";
        page->Choices.push_back({ReadingPage::Setting::Language, value, pill->GetComponent<host::Image>(),
                                 pill->FindChild("Caption")->GetComponent<host::Label>(), spoken});
        pill->AddComponent<host::Button>()->onClick.AddListener([ref = host::Ref<ReadingPage>(page), value] {
            if (ReadingPage* p = ref.Get()) p->Choose(ReadingPage::Setting::Language, value);
        });
    }
    page->Refresh();
}
