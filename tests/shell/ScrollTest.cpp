/*
 * Checks the timing of Utility::SetScroll and Utility::ScrollTo, which move a scroll view in later
 * frames and not during the call. The fixture builds a view 500 high over content 3000 high and
 * starts it at position 0. The ViewController sits on an object of its own, outside the window
 * that one test switches off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "host/Object.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/LayoutElement.h"
#include "host/ui/LayoutGroup.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Sprite.h"
#include "shell/Utility.h"
#include "shell/ViewController.h"

namespace {

struct ScrollTest : testing::Test {
    testing_support::HostFixture host;
    host::ScrollRect* scroll = nullptr;
    host::Object* window = nullptr;

    void SetUp() override {
        host::Object::Create("VC")->AddComponent<ViewController>();
        window = host::Object::Create("Window");
        host::Object* view = host::Object::Create("Scroll", window);
        view->transform()->SetSizeDelta({1000, 500});
        view->AddComponent<host::Image>();
        view->AddComponent<host::Mask>();
        host::Object* content = host::Object::Create("Content", view);
        // The content hangs from the view's top edge and stretches with its width, so a width
        // delta of 0 means as wide as the view, while the height delta is the real height.
        content->transform()->SetAnchors({0, 1}, {1, 1});
        content->transform()->SetPivot({0.5f, 1});
        content->transform()->SetSizeDelta({0, 3000});
        scroll = view->AddComponent<host::ScrollRect>();
        scroll->content = content->transform();
        scroll->viewport = view->transform();
        scroll->SetVerticalNormalizedPosition(0);
        host.runner.Frame();
    }
};

TEST_F(ScrollTest, SetScrollLandsOneFrameLater) {
    Utility::SetScroll(scroll, 0.75f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    host.runner.Frame();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);
}

TEST_F(ScrollTest, GlidingEndsWithinTheToleranceAndIsExactOneFrameLater) {
    Utility::ScrollTo(scroll, 1);
    std::vector<float> seen;
    // The cap makes a glide that never arrives fail the assertions below instead of looping for
    // ever.
    for (int i = 0; i < 200; ++i) {
        host.runner.Frame();
        seen.push_back(scroll->verticalNormalizedPosition());
        if (seen.back() == 1.f) break;
    }
    // The last entry is the exact 1, the one before it is where the glide stopped, and the third
    // from the end must still lie outside the tolerance.
    ASSERT_GE(seen.size(), 3u);
    ASSERT_EQ(seen.back(), 1.f);
    float last = seen[seen.size() - 2];
    EXPECT_LT(std::fabs(last - 1), 0.002f);  // the glide stopped here, short of 1
    EXPECT_LT(last, 1.f);
    EXPECT_GE(std::fabs(seen[seen.size() - 3] - 1), 0.002f);                   // and not a frame earlier
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);  // a glide, never back
}

TEST_F(ScrollTest, GlidesSurviveTheirScrollViewBeingSwitchedOffAndOn) {
    Utility::ScrollTo(scroll, 1);
    host.runner.Frames(3);
    // The window goes off and on between two frames, in mid-glide, and the glide must still end on
    // exactly 1.
    window->SetActive(false);
    window->SetActive(true);
    host.runner.Frames(120);
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1.f);
}

}  // namespace
