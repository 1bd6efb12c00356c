#pragma once
#include "host/Component.h"
#include "host/input/EventSystem.h"

class StartingPageControl;

// Over the lives of the start page: a swipe sideways turns to the next book of lives (leftward)
// or back to the one before (rightward), as pages turn.
class BookSwipe : public host::Component,
                  public host::IBeginDragHandler,
                  public host::IDragHandler,
                  public host::IEndDragHandler {
public:
    StartingPageControl* page = nullptr;
    float swipeDistance = 160;  // canvas units sideways, more than up or down

    void OnBeginDrag(host::PointerEventData&) override {}
    void OnDrag(host::PointerEventData&) override {}
    void OnEndDrag(host::PointerEventData& e) override;
};
