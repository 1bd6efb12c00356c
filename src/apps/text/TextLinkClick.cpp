/*
 * Answers a tap on a rich-text label: on a link it opens the link's ID as a URL, and anywhere else
 * it toggles the BubbleTime of the child named Time.
 */
#include "apps/text/TextLinkClick.h"

#include <string>

#include "apps/text/BubbleTime.h"
#include "apps/text/TextSound.h"
#include "host/Browser.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/ui/Label.h"

void TextLinkClick::OnPointerClick(host::PointerEventData& e) {
    auto* label = GetComponent<host::Label>();
    if (!label) return;
    const int index = label->FindIntersectingLink(e.position);
    host::Log::Info(std::to_string(index));
    // A negative index means no link was hit, so it has to be ruled out before the cast to size_t
    // below.
    if (index < 0) {
        // A tap on the words elsewhere shows (or hides) when the bubble was sent.
        if (host::Object* time = gameObject()->Find("Time"))
            if (auto* when = time->GetComponent<BubbleTime>()) when->Toggle();
        return;
    }
    const std::string& id = label->textInfo().linkInfo.at(size_t(index)).GetLinkID();
    host::Browser::OpenURL(id);
    host::Log::Info("Link Clicked: " + id);
    TextSound::Play(AudioManaging::AudioEnum::Button_Default);
}
