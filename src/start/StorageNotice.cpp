#include "start/StorageNotice.h"

#include "database/StorageTrouble.h"
#include "database/StoryStep.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/ui/Label.h"

using DataBank::StorageTrouble;

void StorageNotice::Show(bool shown) {
    if (shown == m_shown) return;
    m_shown = shown;
    if (card) card->SetActive(shown);
}

void StorageNotice::ShowShade(bool shown) {
    if (shade && shade->activeSelf() != shown) shade->SetActive(shown);
}

void StorageNotice::Update() {
    const bool waiting = DataBank::StoryStep::HasUnsaved();
    if (waiting) {
        const auto now = std::chrono::steady_clock::now();
        if (std::chrono::duration<double>(now - m_lastTry).count() >= retrySeconds) {
            m_lastTry = now;
            if (m_shown) DataBank::StoryStep::RetryUnsaved();
        }
    }
    const bool trouble = StorageTrouble::Active();
    if (trouble && text) text->SetText(StorageTrouble::Message());
    // The story waits while its changes cannot be written: a step queued behind a full disk, or
    // one written where nothing keeps it (a browser that refuses its storage).
    const bool hold = trouble && (waiting || !StorageTrouble::Fatal());
    if (hold && !(m_shown && host::Time::timeScale == 0)) {
        if (!m_shown) m_timeScale = host::Time::timeScale;
        host::Time::timeScale = 0;
    } else if (!hold && m_shown && host::Time::timeScale == 0) {
        host::Time::timeScale = m_timeScale;
    }
    Show(trouble);
    ShowShade(hold);
}

void StorageNotice::OnDestroy() {
    // timeScale outlives this notice, so leaving it at 0 would stop the next scene too.
    if (m_shown && host::Time::timeScale == 0) host::Time::timeScale = m_timeScale;
}
