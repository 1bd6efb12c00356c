/*
 * Turns a finished drag into at most one page turn, judged only from where it began and ended.
 */
#include "start/BookSwipe.h"

#include <cmath>

#include "start/StartingPageControl.h"

void BookSwipe::OnEndDrag(host::PointerEventData& e) {
    const float dx = e.position.x - e.pressPosition.x, dy = e.position.y - e.pressPosition.y;
    if (!page || std::fabs(dx) < swipeDistance || std::fabs(dx) < std::fabs(dy)) return;
    page->TurnBook(dx < 0 ? 1 : -1);
}
