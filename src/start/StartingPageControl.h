#pragma once
#include <string>
#include <vector>

#include "database/ProfileEntity.h"
#include "host/Component.h"
#include "host/Instance.h"
#include "host/Math.h"
#include "host/Prefab.h"
#include "host/Routine.h"

namespace host {
class Label;
class Object;
class RectTransform;
class ScrollRect;
}  // namespace host
class ButtonControl;
struct StoryBook;

// The start page: continue the stored game (only when there is one) or choose a profile for a
// new game in the choosing panel, whose buttons slide up an information panel to confirm from.
class StartingPageControl : public host::SingleInstance<StartingPageControl> {
public:
    // Whether there is a saved game to continue: one that reads and can be played.
    static bool GameExists();

    // Set in the layout.
    host::Prefab storageNotice;  // made on the scene at start
    host::Object* ContinueButton = nullptr;
    host::Label* ContinueCaption = nullptr;  // names whose story continues
    host::Label* NewGameCaption = nullptr;   // "New game", or "Start over" once the story ended
    host::Object* ChoosingPanel = nullptr;
    host::Label* ChoosingPanelInstruction = nullptr;
    std::string FirstPlayInstruction;
    std::string PlayAgainInstruction;
    std::vector<ButtonControl*> Buttons;  // in screen order
    host::RectTransform* ContentPanel = nullptr;
    host::Label* InfoTitle = nullptr;
    host::Label* BasicInfo = nullptr;
    host::Label* GoalnChallenge = nullptr;
    host::ScrollRect* InfoScroll = nullptr;  // the panel's texts; each profile opens at their top
    // The books of lives: the shipped one first, then one per story pack.
    host::Label* BookTitle = nullptr;      // the pack's title above its lives
    host::Label* BookNote = nullptr;       // its author, or why it could not be opened
    host::Label* BookPage = nullptr;       // "2 of 3"
    host::Object* PreviousBook = nullptr;  // the arrows, shown when there is more than one book
    host::Object* NextBook = nullptr;
    host::Label* ContinueNote = nullptr;  // why the saved game cannot go on (its pack)
    std::string ShippedBookTitle;
    host::Color BookTitleColour = host::Color::Black();
    host::Color BookTitleGreyed = host::Color::Black();  // a pack that could not be opened
    float m_lerpSpeed = 10.f;
    float m_lerpThreshold = 0.997f;

    DataBank::ProfileEntity CurrentProfile;
    host::RoutineHandle infoPageRoutine;
    // The panel's shown position, recorded at the first frame.
    host::Vec3 InfoCenterPos;
    // One panel height below the shown position.
    host::Vec3 InfoDownPos() const;

    // Fills the profile buttons, and names the stored game's life, once the profiles are loaded.
    void InitializeButtons();
    // "Continue Mara's story" for the stored profile, or plain "Continue" when it is not listed.
    static std::string ContinueText(const DataBank::ProfileEntity* stored);
    // Continue the stored game; a story that has ended opens on its ending.
    void Proceed();
    void GoToProfileChoosingPage();
    void GoToContinuePage();
    void ShowProfileInfo(const DataBank::ProfileEntity& profile);
    void HideProfileInfo();
    void UpdateView();
    // Confirms the profile in the panel: the new game starts.
    void OnSelect();

    // The book shown: 0 the shipped lives, k the k-th story pack.
    int CurrentBook() const { return m_book; }
    int BookCount() const;
    // The pack of the book shown; "" for the shipped lives.
    std::string CurrentPack() const;
    // Turns by `delta` books, stopping at the first and the last.
    void TurnBook(int delta);
    void ShowBook(int book);

protected:
    void Start() override;

private:
    // The pack behind book `book`, or nullptr for the shipped lives.
    const StoryBook* PackOf(int book) const;
    void FillButtons(const std::vector<DataBank::ProfileEntity>& profiles, bool shipped);
    host::Routine showInfo();
    host::Routine hideInfo();
    // From below up to the centre when opening, back down and hidden when not.
    host::Routine slideInfo(bool opening);
    // Whether the stored story has reached its ending.
    static bool StoryEnded();

    int m_book = 0;
};
