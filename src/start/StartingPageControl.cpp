/*
 * Runs the start page: decides whether a stored game can be continued, shows the profiles one book
 * at a time, and hands the chosen one to StartingModule as a new game. Start settles the Continue
 * button and records the panel's resting place, from which both slides are worked out.
 * InitializeButtons writes the captions and goes through ShowBook, which sets m_book and fills the
 * buttons. ShowProfileInfo then keeps a copy of the profile in CurrentProfile; UpdateView and
 * OnSelect pair it with the pack of m_book, so the two must belong together.
 */
#include "start/StartingPageControl.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>

#include "database/StorageCheck.h"
#include "database/StorageTrouble.h"
#include "database/StoryRecord.h"
#include "database/TextParsing.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Storage.h"
#include "host/Time.h"
#include "host/Translate.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "shell/Money.h"
#include "shell/ReadAloud.h"
#include "shell/Utility.h"
#include "start/ButtonControl.h"
#include "start/FinishedLives.h"
#include "start/ProfileText.h"
#include "start/SettingAppController.h"
#include "start/StartingModule.h"
#include "start/StoryShelf.h"
#include "story/Profile.h"

using DataBank::ProfileEntity;

// Asking has side effects: a database that fails the check is set aside and reported here,
// whichever caller asked. The record is read only after the check has passed, and a missing
// "Unplayable" value counts as 0, so such a game can be continued.
bool StartingPageControl::GameExists() {
    const std::string path = StartingModule::WorkingDatabasePath();
    if (!host::Storage::Exists(path)) return false;
    // Continue is offered only for a game that can be played; a damaged one is set aside.
    if (std::string fault = DataBank::CheckWorkingDatabase(path); !fault.empty()) {
        DataBank::SetAside(path);
        DataBank::StorageTrouble::Report(DataBank::StorageTrouble::Kind::Unreadable,
                                         "Keelstone.db: " + fault);
        return false;
    }
    // One whose progress stops at a node that cannot be played is kept for a look, not continued.
    return DataBank::StoryRecord::GetValue("Unplayable").value_or(0) != 1;
}

void StartingPageControl::Start() {
    if (storageNotice) host::Instantiate(storageNotice);
    // A game of a pack that is gone or changed cannot go on; the page says why and offers a new one.
    const bool exists = GameExists();
    // Asked only once the save has passed its check, because the answer starts from the pack
    // origin stored in that same database.
    const std::string packProblem = exists ? StoryShelf::StoredPackProblem() : "";
    if (ContinueButton) ContinueButton->SetActive(exists && packProblem.empty());
    if (ContinueNote) {
        ContinueNote->SetText(packProblem);
        ContinueNote->gameObject()->SetActive(!packProblem.empty());
    }
    if (ContentPanel) {
        // Taken before any slide has moved the panel; recorded later, it could be a point halfway
        // through a slide.
        InfoCenterPos = ContentPanel->localPosition();
        ContentPanel->gameObject()->SetActive(false);
    }
}

// Steps down along the panel's own up direction by its current height: an upright panel 800 high,
// resting at y 0, gives y -800.
host::Vec3 StartingPageControl::InfoDownPos() const {
    if (!ContentPanel) return InfoCenterPos;
    return InfoCenterPos - ContentPanel->up() * ContentPanel->rect().height;
}

std::string StartingPageControl::ContinueText(const ProfileEntity* stored) {
    const std::string name = stored ? stored->GetField(ProfileEntity::Name).value_or("") : "";
    // The first word, wherever it starts.
    const size_t start = name.find_first_not_of(' ');
    // A null profile, a missing name and a name of spaces alone all end here, so `first` below has
    // at least one character and back() is valid.
    if (start == std::string::npos) return _("Continue");
    // For "  Mara Lind" start is 2 and the next space is at 6, giving the 4 letters "Mara".
    // Without a later space find returns npos, and substr cuts the oversized count at the end of
    // the name.
    const std::string first = name.substr(start, name.find(' ', start) - start);
    // English writes a name ending in s with the apostrophe alone.
    return host::FillIn(first.back() == 's' ? _("Continue {name}’ story") : _("Continue {name}’s story"),
                        {{"name", first}});
}

void StartingPageControl::InitializeButtons() {
    StartingModule* starting = host::Find<StartingModule>();
    if (!starting) return;
    if (ContinueCaption) {
        // Stays null when the lookup throws, which ContinueText turns into plain "Continue".
        const ProfileEntity* stored = nullptr;
        try {
            stored = starting->FindStoredProfile();
        } catch (const std::exception&) {
            // A malformed ID among the profiles (the buttons below report it) or an unreadable save.
        }
        ContinueCaption->SetText(StoryEnded() ? _("Read the ending") : ContinueText(stored));
    }
    // The ended flag lives in the preferences, apart from the database, so "Start over" also needs
    // a game that exists.
    if (NewGameCaption)
        NewGameCaption->SetText(GameExists() && StoryEnded() ? _("Start over") : _("New game"));
    ShowBook(m_book);
}

// At least 1 even without a StartingModule, which keeps the range 0 to BookCount() - 1 valid for
// the clamps in TurnBook and ShowBook.
int StartingPageControl::BookCount() const {
    const StartingModule* starting = host::Find<StartingModule>();
    return 1 + (starting ? int(starting->Packs().size()) : 0);
}

// Book k is pack k - 1, since book 0 is the shipped lives: with two packs, 1 and 2 find a pack,
// while 0 and 3 give nullptr. The pointer leads into StartingModule's list, so callers look it up
// afresh instead of storing it.
const StoryBook* StartingPageControl::PackOf(int book) const {
    const StartingModule* starting = host::Find<StartingModule>();
    if (!starting || book < 1 || book > int(starting->Packs().size())) return nullptr;
    return &starting->Packs()[size_t(book - 1)];
}

std::string StartingPageControl::CurrentPack() const {
    const StoryBook* pack = PackOf(m_book);
    return pack ? pack->path : "";
}

void StartingPageControl::TurnBook(int delta) {
    const int book = std::clamp(m_book + delta, 0, BookCount() - 1);
    // At either end the clamp gives back the same book: with three books, turning 1 on from book 2
    // stays at 2, and nothing is redrawn or read out.
    if (book == m_book) return;
    ShowBook(book);
    const StoryBook* pack = PackOf(book);
    // Tells a listener what the title and note labels show: the shipped title, the refusal, or
    // title and author. The null test has to come first, as the other two cases read the pack.
    ReadAloud::Notice(!pack               ? _(ShippedBookTitle)
                      : !pack->opening.ok ? pack->Refusal()
                                          : host::FillIn(_("{title}, by {author}"),
                                                         {{"title", pack->opening.manifest.title},
                                                          {"author", pack->opening.manifest.author}}));
}

void StartingPageControl::ShowBook(int book) {
    StartingModule* starting = host::Find<StartingModule>();
    if (!starting) return;
    // Clamped here as well as in TurnBook, because InitializeButtons and outside callers pass a
    // book directly.
    m_book = std::clamp(book, 0, BookCount() - 1);
    const StoryBook* pack = PackOf(m_book);
    std::vector<ProfileEntity> profiles;
    if (!pack)
        profiles = starting->ProfileList();
    else
        for (const auto& life : pack->lives) profiles.push_back(life.profile);
    // A refused pack has no lives, so this call blanks all the buttons and the note below explains
    // why.
    FillButtons(profiles, !pack);
    const int count = BookCount();
    const bool refused = pack && !pack->opening.ok;
    if (BookTitle) {
        // A refused pack goes by its file name, such as "mara.keelstone", since the manifest is
        // used only from a pack that opened.
        BookTitle->SetText(!pack     ? _(ShippedBookTitle)
                           : refused ? std::filesystem::path(pack->path).filename().string()
                                     : pack->opening.manifest.title);
        BookTitle->SetColor(refused ? BookTitleGreyed : BookTitleColour);
        // With the shipped lives alone the page is as it always was.
        BookTitle->gameObject()->SetActive(count > 1);
    }
    if (BookNote) {
        BookNote->SetText(refused ? pack->Refusal() : "");
        BookNote->gameObject()->SetActive(refused);
    }
    if (BookPage) {
        const std::string page = host::FillIn(
            _("{n} of {count}"), {{"n", std::to_string(m_book + 1)}, {"count", std::to_string(count)}});
        BookPage->SetText(pack && !refused
                              ? host::FillIn(_("by {author} · {page}"),
                                             {{"author", pack->opening.manifest.author}, {"page", page}})
                              : page);
        BookPage->gameObject()->SetActive(count > 1);
    }
    // With three books, the first shows only the next arrow, the second both, and the third only
    // the previous one.
    if (PreviousBook) PreviousBook->SetActive(count > 1 && m_book > 0);
    if (NextBook) NextBook->SetActive(count > 1 && m_book < count - 1);
}

// One index runs through both loops: the first gives the usable profiles the leading buttons, the
// second blanks whatever is left. Profiles beyond the last button are not shown.
void StartingPageControl::FillButtons(const std::vector<ProfileEntity>& profiles, bool shipped) {
    // A profile whose ID is not a number is skipped; the ones after it still get their buttons.
    size_t button = 0;
    for (const ProfileEntity& profile : profiles) {
        if (button >= Buttons.size()) break;
        const std::optional<int> id = StartingModule::ProfileId(profile);
        if (!id) {
            host::Log::Error("Profile skipped: its ID \"" + profile.GetField(ProfileEntity::ID).value_or("") +
                             "\" is not a number");
            continue;
        }
        // The index moves on before the null test, so an empty slot in the layout uses up its
        // profile instead of shifting the later ones.
        ButtonControl* control = Buttons[button++];
        if (!control) continue;
        control->gameObject()->SetActive(true);
        if (host::Button* b = control->Button()) b->SetInteractable(true);
        // The lives finished are the shipped ones; a pack's numbers are its own.
        const std::optional<bool> ended = shipped ? FinishedLives::Ending(*id) : std::nullopt;
        control->SetContent(*id, ProfileEntity::GetColor(profile.GetField(ProfileEntity::Color)),
                            profile.GetField(ProfileEntity::Name).value_or("") +
                                (ended ? FinishedLives::Mark(*ended) : std::string()));
    }
    // A smaller book leaves the rest of the buttons empty, as a shipped list shorter than six does.
    for (; button < Buttons.size(); ++button)
        if (ButtonControl* control = Buttons[button]) {
            // Blanked and made unclickable but not hidden; ID 0 replaces the one from the book
            // shown before.
            if (host::Button* b = control->Button()) b->SetInteractable(false);
            control->SetContent(0, host::Color::Clear(), "");
        }
}

bool StartingPageControl::StoryEnded() { return host::Prefs::GetInt("Ended") > 0; }

void StartingPageControl::Proceed() {
    // Set before the scene change so the value is in place when the play scene opens, and assigned
    // when false too, so an earlier true does not linger.
    SettingAppController::OpenEndingAtEnd = StoryEnded();
    if (StartingModule* starting = host::Find<StartingModule>()) starting->GoToPlayScene();
}

void StartingPageControl::GoToProfileChoosingPage() {
    if (ChoosingPanel) ChoosingPanel->SetActive(true);
    if (ChoosingPanelInstruction)
        ChoosingPanelInstruction->SetText(_(GameExists() ? PlayAgainInstruction : FirstPlayInstruction));
}

void StartingPageControl::GoToContinuePage() {
    if (ChoosingPanel) ChoosingPanel->SetActive(false);
}

void StartingPageControl::ShowProfileInfo(const ProfileEntity& profile) {
    // A copy, because ShowBook builds its profile list locally and OnSelect needs the choice long
    // after the tap.
    CurrentProfile = profile;
    UpdateView();
    // Not where the last profile's texts were left.
    Utility::SetScroll(InfoScroll, 1);
    // A slide still running must end first, or two routines would move the same panel in turn, and
    // a hiding one could switch it off after it had opened.
    StopRoutine(infoPageRoutine);
    infoPageRoutine = StartRoutine(showInfo());
}

void StartingPageControl::HideProfileInfo() {
    StopRoutine(infoPageRoutine);
    infoPageRoutine = StartRoutine(hideInfo());
}

void StartingPageControl::UpdateView() {
    if (InfoTitle) InfoTitle->SetText(CurrentProfile.GetField(ProfileEntity::Name).value_or(""));
    if (BasicInfo) {
        std::string facts = ProfileText::BasicInfo(CurrentProfile);
        std::optional<Money::Cents> money;
        const StartingModule* starting = host::Find<StartingModule>();
        try {
            if (starting)
                money = starting->InitialBalance(
                    DataBank::ParseInt(CurrentProfile.GetField(ProfileEntity::ID).value_or("")),
                    CurrentPack());
        } catch (const std::exception&) {
            // A profile without a readable ID has no row to read its money from.
        }
        // The line is left out when there is no StartingModule, no readable ID or no balance
        // found; the other facts still appear.
        if (money) facts += _("<b>Starting money:</b> ") + Money::Format(*money) + "\n";
        if (const StoryBook* pack = PackOf(m_book))
            facts += host::FillIn(_("<b>Story:</b> {title}, by {author}"),
                                  {{"title", pack->opening.manifest.title},
                                   {"author", pack->opening.manifest.author}}) +
                     "\n";
        BasicInfo->SetText(facts);
    }
    if (GoalnChallenge) GoalnChallenge->SetText(ProfileText::GoalAndChallenges(CurrentProfile));
}

// The ID alone does not name a life, since packs number their own; the pack path goes with it, ""
// standing for the shipped lives.
void StartingPageControl::OnSelect() {
    if (StartingModule* starting = host::Find<StartingModule>())
        starting->StartANewProfile(
            DataBank::ParseInt(CurrentProfile.GetField(ProfileEntity::ID).value_or("")), CurrentPack());
}

host::Routine StartingPageControl::showInfo() { return slideInfo(true); }

host::Routine StartingPageControl::hideInfo() { return slideInfo(false); }

// Both slides start from their fixed end point, never from where an interrupted one stopped.
host::Routine StartingPageControl::slideInfo(bool opening) {
    if (!ContentPanel) co_return;
    float p = 0;
    ContentPanel->gameObject()->SetActive(true);
    // Both ends are read once, so a change of the panel's height during the slide has no effect
    // until the next one.
    const host::Vec3 down = InfoDownPos(), centre = InfoCenterPos;
    const host::Vec3 from = opening ? down : centre, to = opening ? centre : down;
    while (true) {
        // Covers a share of what is left, so the slide starts fast and eases out. At speed 10 and
        // 60 frames a second the share is 1/6, and p passes 0.997 after 32 frames, about half a
        // second. The clamp stops a long frame from overshooting: 0.2 s would give 2, and is held
        // to 1.
        p = host::Lerp(p, 1, host::Clamp01(host::Time::deltaTime * m_lerpSpeed));
        ContentPanel->SetLocalPosition(host::Vec3::Lerp(from, to, p));
        // Steps of this kind only creep towards 1, so the threshold ends the loop and the exact
        // end point is set by hand. Hiding waits until then, to keep the closing slide visible.
        if (p > m_lerpThreshold) {
            ContentPanel->SetLocalPosition(to);
            if (!opening) ContentPanel->gameObject()->SetActive(false);
            co_return;
        }
        co_await host::NextFrame();
    }
}
