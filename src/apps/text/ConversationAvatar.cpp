/*
 * Polls the title each frame and redraws initials, colour and visibility only when its text has
 * changed.
 */
#include "apps/text/ConversationAvatar.h"

#include "apps/text/ContactControl.h"
#include "apps/text/InitialControl.h"
#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"

void ConversationAvatar::Update() {
    // The first-frame flag lets an empty title, which equals the initial m_shown, still hide the
    // disc.
    if (!title || (!m_first && title->text() == m_shown)) return;
    m_first = false;
    m_shown = title->text();
    if (initials) initials->SetInitial();
    if (disc) {
        disc->gameObject()->SetActive(!m_shown.empty());
        if (!colors.empty()) disc->SetColor(colors[ContactControl::ColorIndex(m_shown, colors.size())]);
    }
}
