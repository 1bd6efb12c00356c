/*
 * Scales the header by the ratio of the page height to defaultScreenHeight, blanks its label and
 * starts a routine that fills in the current speaker; without a page the header keeps its height.
 */
#include "apps/text/ResizeTextHeader.h"

#include "apps/text/TextProgression.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"

void ResizeTextHeader::Start() {
    header = transform();
    const host::RectTransform* page = header->parent() ? header->parent()->parent() : nullptr;
    if (page && defaultScreenHeight > 0)
        header->SetHeight(page->rect().height * header->rect().height / defaultScreenHeight);
    if (text) text->SetText("");
    StartRoutine(SetTexter());
}

host::Routine ResizeTextHeader::SetTexter() {
    if (text && prog) text->SetText(prog->GetCurrSpeaker());
    co_await host::NextFrame();
}
