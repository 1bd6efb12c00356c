/*
 * Switches the settings screen between its pages and fills those that depend on the game. OnInit
 * fills the title row and the profile page. GameEnd keeps the outcome in m_goodEnding, which later
 * picks the ending page and its facts. Each opening of the app clears the pages, then turns to the
 * game log if NeedToOpenGameLog was set.
 */
#include "start/SettingViewController.h"

#include <stdexcept>

#include "database/ProfileEntity.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/Translate.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationController.h"
#include "shell/ReadAloud.h"
#include "shell/ShellArt.h"
#include "start/EndingPage.h"
#include "start/FinishedLives.h"
#include "start/LookBackPage.h"
#include "start/ProfileInfoController.h"
#include "start/StoryShelf.h"
#include "story/ProfileInfo.h"

using AudioManaging::AudioEnum;
using DataBank::ProfileEntity;

namespace {

// A page the layout left unset is skipped, so callers pass theirs unchecked.
void SetShown(host::RectTransform* page, bool shown) {
    if (page) page->gameObject()->SetActive(shown);
}

}  // namespace

void SettingViewController::OnInit() {
    SetShown(GameLogButton, false);
    const ProfileInfo* info = host::Find<ProfileInfo>();
    // Without a ProfileInfo in the scene an empty profile stands in, and the name shows as the
    // sprite alone.
    ProfileEntity profile = info ? info->ProfileEntity() : ProfileEntity();
    if (ProfileName) ProfileName->SetText(profile.GetField(ProfileEntity::Name).value_or("") + " <sprite=0>");
    const host::Color colour = ProfileEntity::GetColor(profile.GetField(ProfileEntity::Color));
    const host::SpritePtr* picture = IconHashmap.Find(colour);
    // Thrown after the name is set but before the picture and the profile page, which then keep
    // what they had.
    if (!picture) throw std::out_of_range("the settings app has no picture for this profile colour");
    if (Icon) Icon->SetSprite(*picture);
    if (ProfileInfoControl) ProfileInfoControl->ParseProfile(profile);
}

void SettingViewController::GameEnd(bool goodEnding) {
    m_goodEnding = goodEnding;
    SetShown(GameLogButton, true);
    // The finished lives the chooser marks are the shipped ones; a pack's life 2 is not theirs.
    if (!StoryShelf::StoredPack()) FinishedLives::Record(host::Prefs::GetInt("Profile"), goodEnding);
    // Nothing is left to play: the start-over window no longer offers to keep playing.
    if (CancelCaption) CancelCaption->SetText(_("Not now"));
}

// Tells only whether a page is switched on; SettingAppController::ShowsItem also asks whether the
// app itself is shown.
bool SettingViewController::EndingShown() const {
    for (const host::RectTransform* page : {GameLogGE, GameLogBE})
        if (page && page->gameObject()->activeSelf()) return true;
    return false;
}

void SettingViewController::OnShowBeforeTransition() {
    CloseSwitchWindow();
    // Has to come before the flag is looked at, or it would hide the game log just opened.
    HideAllPages();
    if (NeedToOpenGameLog) {
        OpenPage("GameLog");
        NeedToOpenGameLog = false;
    }
}

void SettingViewController::OpenPage(const std::string& param) {
    if (param == "Profile") {
        HideAllPages();
        SetShown(ProfileInfoPage, true);
    } else if (param == "About") {
        HideAllPages();
        SetShown(About, true);
    } else if (param == "Help") {
        HideAllPages();
        SetShown(Help, true);
    } else if (param == "Reading") {
        HideAllPages();
        SetShown(Reading, true);
    } else if (param == "Sound") {
        HideAllPages();
        SetShown(Sound, true);
    } else if (param == "Language") {
        HideAllPages();
        SetShown(Language, true);
    } else if (param == "GameLog") {
        HideAllPages();
        // Facts are gathered at each opening, and before the page is switched on. The same flag
        // picks both card and page, so the two agree.
        if (EndingPage* facts = m_goodEnding ? GoodEndingFacts : BadEndingFacts)
            facts->Show(EndingFacts::Gather(m_goodEnding));
        SetShown(m_goodEnding ? GameLogGE : GameLogBE, true);
        // Read now; the game-log control keeps it within reach.
        if (NotificationController* banners = host::Find<NotificationController>())
            banners->HideNotification(Utility::Setting, "GameEnd");
    } else if (param == "LookBack") {
        HideAllPages();
        if (LookBackFacts) LookBackFacts->Show();
        SetShown(LookBack, true);
    } else if (param == "Switch") {
        // Over whatever page is open, which stays open beneath it.
        SetShown(ProfileSwitchPage, true);
    }
    ShellArt::PlaySound(AudioEnum::Button_Default);
    // The switch window is not announced, as the page beneath stays open. Other page names double
    // as translation keys; the game log has its own wording.
    if (param != "Switch") ReadAloud::Notice(param == "GameLog" ? _("Game log") : _(param));
}

void SettingViewController::CloseSwitchWindow() {
    SetShown(ProfileSwitchPage, false);
    ShellArt::PlaySound(AudioEnum::Button_Default);
}

void SettingViewController::HideAllPages() {
    // The start-over window is in the list too, so opening another page also closes it.
    for (host::RectTransform* page : {ProfileInfoPage, About, ProfileSwitchPage, Help, Reading, Sound,
                                      Language, GameLogGE, GameLogBE, LookBack})
        SetShown(page, false);
    ShellArt::PlaySound(AudioEnum::Button_Default);
}

void SettingViewController::StartNewProfile() {
    ShellArt::PlaySound(AudioEnum::Button_Default);
    host::SceneManager::LoadScene("Start");
}
