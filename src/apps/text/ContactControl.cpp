/*
 * Fills one contact row from plain strings: setting the name also drives the initials and the
 * avatar colour, and setting the time makes room beside the name. The unparsed name is kept and
 * handed on by OnClick, so SetName has to run before a click can open the right conversation.
 */
#include "apps/text/ContactControl.h"

#include "apps/text/InitialControl.h"
#include "apps/text/LabelFitter.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextViewController.h"
#include "host/Instance.h"
#include "host/Object.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "shell/Utility.h"

void ContactControl::SetName(const std::string& name) {
    if (m_name) m_name->SetText(Utility::ParseName(name));
    m_currentName = name;
    if (InitialControl) InitialControl->SetInitial();
    if (Avatar && !AvatarColors.empty())
        Avatar->SetColor(AvatarColors[ColorIndex(name, AvatarColors.size())]);
}

void ContactControl::SetWhen(const std::string& when) {
    if (!m_when) return;
    const bool shown = !when.empty();
    m_when->SetText(when);
    // Stops here when visibility is unchanged, so a second call with a time cannot save the
    // narrowed inset as m_nameRight.
    if (m_when->gameObject()->activeSelf() == shown) return;
    m_when->gameObject()->SetActive(shown);
    if (m_name && nameRightWithWhen > 0) {
        // The name keeps its left edge and height; only its right edge moves.
        host::RectTransform* rt = m_name->transform();
        const float right = shown ? nameRightWithWhen : m_nameRight;
        // Example: an offsetMax.x of -40 is saved as 40 and becomes -160 with nameRightWithWhen at
        // 160; hiding puts -40 back.
        if (shown) m_nameRight = -rt->offsetMax().x;
        rt->SetOffsetMax({-right, rt->offsetMax().y});
    }
}

void ContactControl::SetMessage(const std::string& message) {
    if (!m_messagePreview) return;
    // The fitter cuts the label in place, so it must take this whole text as its full text before
    // its next pass.
    m_messagePreview->SetText(message);
    if (auto* fitter = m_messagePreview->gameObject()->GetComponent<TextSizeControl>())
        fitter->UpdateDefaultText();
}

void ContactControl::SetFontStyle() {
    const host::FontStyles style = m_unfinishedMessage ? host::FontStyles::Bold : host::FontStyles::Normal;
    if (m_name) m_name->SetFontStyle(style);
    if (m_messagePreview) m_messagePreview->SetFontStyle(style);
    if (StarMark) StarMark->SetActive(m_unfinishedMessage);
}

void ContactControl::OnClick() {
    host::Require<TextAppController>().TextViewController->OpenMessage(m_currentName);
}

size_t ContactControl::ColorIndex(const std::string& name, size_t count) {
    // FNV-1a over the shown name, so "Mia#2" and "Mia" share a colour like they share a face.
    uint32_t hash = 2166136261u;
    for (unsigned char c : Utility::ParseName(name)) hash = (hash ^ c) * 16777619u;
    // No colours gives 0 rather than a division by zero.
    return count ? hash % count : 0;
}
