#pragma once
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/ui/Ui.h"

namespace ui_test {

// A rectangle with every placement value given, so a case reads like the inspector would.
inline host::Object* MakeRect(const char* name, host::Object* parent, host::Vec2 anchorMin,
                              host::Vec2 anchorMax, host::Vec2 pivot, host::Vec2 position,
                              host::Vec2 sizeDelta) {
    host::Object* o = host::Object::Create(name, parent);
    host::RectTransform* t = o->transform();
    t->SetAnchors(anchorMin, anchorMax);
    t->SetPivot(pivot);
    t->SetAnchoredPosition(position);
    t->SetSizeDelta(sizeDelta);
    return o;
}

// A centred rectangle of a size, at an offset from its parent's centre.
inline host::Object* MakeBox(const char* name, host::Object* parent, host::Vec2 position, host::Vec2 size) {
    return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// A root filling the canvas.
inline host::Object* MakeCanvas(const char* name = "Canvas") {
    host::Object* o = host::Object::Create(name);
    o->transform()->Stretch();
    return o;
}

inline void ExpectRect(const host::Rect& actual, const host::Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

class UiTest : public ::testing::Test {
protected:
    testing_support::HostFixture host;
};

}  // namespace ui_test
