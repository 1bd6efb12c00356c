// The real Messages screen in a frame: the messenger's scene in the phone (the same one the app
// tests drive), a conversation of 200 and of 5,000 bubbles, the choice panel open and three
// banners sliding in and out over it. Per frame: the frame's step (input, updates, routines and
// its layout pass), the layout pass before drawing, and the drawing (on a 540 x 1080 surface, as
// a window at half scale). Prints p50 / p99 / max of whole frames beside the goal, the split,
// an unchanged frame of the same screen and a drag up through the history. Run from the build
// folder: bench/bench_messages.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "TextAppFixture.h"
#include "apps/text/TextAppController.h"
#include "apps/text/TextVisualizer.h"
#include "host/Storage.h"
#include "host/World.h"
#include "host/render/Renderer.h"
#include "host/ui/LayoutRebuilder.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "notifications/NotificationController.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Frame {
    double total = 0, step = 0, layout = 0, draw = 0;
};

class MessagesScreen : public TextAppFixture {
public:
    void TestBody() override {}
    void SetUp() override {
        host::Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
        screen.Install();
        BuildPhone(BannerStack::OverTheScreen);
    }

    void Finish() { TearDown(); }
    // Banners gone, nothing typed: nothing moves any more.
    void Quiet() {
        for (const char* who : {"Contact 0", "Contact 1", "Contact 2"})
            banners->HideNotification(Utility::Text, who);
        RunFor(3);
    }

    // A conversation of `bubbles` messages, open, with a choice waiting.
    void Open(int bubbles) {
        for (int i = 1; i <= bubbles; ++i)
            History(i, 1, i % 3 == 0, "Hank Brody",
                    "Message number " + std::to_string(i) +
                        (i % 4 ? " of a long talk."
                               : " of a long talk, and this one is long enough to wrap onto a second line."));
        Boot();
        App()->TextObtainedCount = bubbles;
        App()->RequestLatestMessages();
        auto ask = Texts("Hank Brody", {"Can you cover my shift tomorrow?"});
        Then(ask, Texts("Hank Brody", {"Yes, I can do the morning."}, true));
        Then(ask, Texts("Hank Brody", {"Sorry, not this time."}, true));
        Deliver(ask);
        OpenApp();
        OpenContact("Hank Brody");
        RunUntil([&] { return ChoiceLabel(0) != ""; }, 60);
        RunFor(1);
    }

    // One frame as a window runs it, timed in its three parts.
    Frame Step() {
        Frame f;
        host::Renderer& renderer = screen.backend.renderer();
        host::World::Get().renderHook = [&] {
            auto a = Clock::now();
            host::LayoutRebuilder::RunPass();
            auto b = Clock::now();
            renderer.Render();
            auto c = Clock::now();
            f.layout = Ms(b - a);
            f.draw = Ms(c - b);
        };
        auto start = Clock::now();
        host.runner.Frame();
        f.total = Ms(Clock::now() - start);
        f.step = f.total - f.layout - f.draw;
        return f;
    }

    // Frames of a steady drag up through the history, an eighth of the view a frame: bubbles
    // are built as they come near and taken down behind.
    std::vector<Frame> Drag(int frames) {
        host::ScrollRect* scroll = View()->scroll;
        const float view = scroll->transform()->rect().height;
        std::vector<Frame> out;
        for (int i = 0; i < frames; ++i) {
            const float page = view / (View()->transform()->rect().height - view);
            scroll->SetVerticalNormalizedPosition(
                std::min(1.f, scroll->verticalNormalizedPosition() + page / 8));
            out.push_back(Step());
        }
        return out;
    }

    // Frames with three banners coming and going: a new text from one of three contacts
    // every half second keeps their banners moving.
    std::vector<Frame> Busy(int frames) {
        std::vector<Frame> out;
        for (int i = 0; i < frames; ++i) {
            if (i % 30 == 0) {
                const std::string who = "Contact " + std::to_string(i / 30 % 3);
                banners->HideNotification(Utility::Text, who);
                Deliver(Texts(who, {"Are you there? " + std::to_string(i)}));
            }
            out.push_back(Step());
        }
        return out;
    }
};

// Bytes in use on the heap.
double HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void Report(const char* name, const std::vector<Frame>& frames, const char* goal) {
    std::vector<double> total;
    double step = 0, layout = 0, draw = 0;
    for (const Frame& f : frames) {
        total.push_back(f.total);
        step += f.step, layout += f.layout, draw += f.draw;
    }
    const double n = double(frames.size());
    std::printf(
        "%-34s p50 %7.3f  p99 %7.3f  max %7.3f ms   split step %6.3f  layout %6.3f  draw %6.3f ms   %s\n",
        name, Percentile(total, 0.5), Percentile(total, 0.99), Percentile(total, 1.0), step / n, layout / n,
        draw / n, goal);
}

// The heap that the conversation holds after its frames, per bubble: what a message off screen
// costs. It counts the messenger's own store of the history and the database's page cache of
// the rows the fixture wrote, besides what the list keeps. Frames are reported unless `quiet`.
double Measure(int bubbles, bool quiet = false) {
    MessagesScreen screen;
    screen.SetUp();
    const double before = HeapBytes();
    screen.Open(bubbles);
    screen.Busy(60);  // warm the caches
    const double held = HeapBytes() - before;
    if (quiet) {
        screen.Finish();
        return held;
    }
    const std::string name = std::to_string(bubbles) + " bubbles, panel, 3 banners";
    Report(name.c_str(), screen.Busy(600), "(goal p99 <= 4 ms)");
    screen.Quiet();
    std::vector<Frame> still;
    for (int i = 0; i < 600; ++i) still.push_back(screen.Step());
    const std::string unchanged = std::to_string(bubbles) + " bubbles, unchanged frame";
    Report(unchanged.c_str(), still, "(goal <= 0.02 ms)");
    const std::string dragged = std::to_string(bubbles) + " bubbles, dragged up";
    Report(dragged.c_str(), screen.Drag(600), "(goal p99 <= 4 ms)");
    screen.Finish();
    return held;
}

}  // namespace

int main() {
    // What the first screen of the process sets up once (fonts, pictures, caches) stays on the
    // heap after it; a first conversation takes that, so the two measured below compare alike.
    Measure(200, true);
    const double small = Measure(200);
    const double large = Measure(5000);
    // Each message's text is about 40 bytes; the rest is what its bubble keeps.
    std::printf(
        "heap held by the conversation: 200 bubbles %.1f MB, 5,000 bubbles %.1f MB, "
        "%.0f bytes per further bubble\n",
        small / 1e6, large / 1e6, (large - small) / 4800);
    return 0;
}
