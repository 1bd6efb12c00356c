/*
 * Fills one inbox row and forwards its tap. SetInfo stores the situation id that OnClick later
 * hands to the view controller, so a row must be filled before it can open its thread. Rows are
 * refilled with other threads, so the setters write the off states (normal font, hidden dot,
 * hidden date) as well as the on states.
 */
#include "apps/mail/EmailSlotControl.h"

#include <cctype>
#include <cstdint>

#include "apps/mail/EmailAppController.h"
#include "apps/mail/EmailViewController.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"

namespace {

// FNV-1a: the same name gives the same colour on every run.
uint32_t NameHash(const std::string& name) {
    uint32_t h = 2166136261u;
    // Unsigned bytes keep non-ASCII names from hashing differently where char is signed; the
    // product wraps modulo 2^32.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// The preview is one line: line breaks in the body would cut it short.
std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    bool space = false;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
            // Only noted here and written before the next visible character, so runs collapse and
            // both ends are trimmed: " Hi,\r\n\r\nAda " becomes "Hi, Ada".
            space = !line.empty();
            continue;
        }
        if (space) line += ' ';
        space = false;
        line += c;
    }
    return line;
}

}  // namespace

std::string EmailSlotControl::InitialsOf(const std::string& name) {
    std::string initials;
    bool atWordStart = true;
    for (unsigned char c : name) {
        if (std::isspace(c)) {
            atWordStart = true;
            continue;
        }
        // Only the first byte of a word: enough for the names the stories use.
        if (atWordStart && initials.size() < 2 && std::isalnum(c)) initials += char(std::toupper(c));
        // Cleared even when the byte gave no initial, so a word opening with punctuation is
        // skipped: "Ada (Bo) Cole" gives "AC".
        atWordStart = false;
    }
    return initials;
}

void EmailSlotControl::SetInfo(const std::string& subject, const std::string& sender,
                               const std::string& preview, bool read, int situationId) {
    if (m_subject) {
        m_subject->SetText(subject);
        m_subject->SetFontStyle(read ? host::FontStyles::Normal : host::FontStyles::Bold);
    }
    if (m_sender) m_sender->SetText(sender);
    if (m_preview) m_preview->SetText(OneLine(preview));
    if (UnreadDotMark) UnreadDotMark->SetActive(!read);
    if (Initials) Initials->SetText(InitialsOf(sender));
    // An empty palette must be ruled out first, as the modulo would divide by zero. Changing the
    // number of colours reassigns them among the names.
    if (Avatar && !AvatarColours.empty())
        Avatar->SetColor(AvatarColours[NameHash(sender) % AvatarColours.size()]);
    SituationId = situationId;
}

void EmailSlotControl::SetDate(const std::string& date) {
    if (!m_date) return;
    m_date->SetText(date);
    m_date->gameObject()->SetActive(!date.empty());
    // Without a date the sender takes back its full width, which matters when a reused row had one
    // before. A senderWidthWithDate of 0 turns the resizing off.
    if (m_sender && senderWidthWithDate > 0)
        m_sender->transform()->SetWidth(date.empty() ? senderWidth : senderWidthWithDate);
}

void EmailSlotControl::OnClick() {
    const EmailAppController* app = host::Find<EmailAppController>();
    if (app && app->EmailViewController) app->EmailViewController->OpenEmail(SituationId);
}
