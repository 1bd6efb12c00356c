// Drawing a conversation-sized screen: 40 wrapped rich-text bubbles on a 540 x 1080 device
// surface (the canvas at half scale), with cached layouts, after a relayout, and unchanged.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/World.h"
#include "host/render/Renderer.h"
#include "host/ui/Ui.h"

using namespace host;

namespace {

struct BubbleScreen {
    std::vector<Label*> labels;
    Image* background = nullptr;
    Renderer renderer{540, 1080};

    BubbleScreen() {
        World::Reset();
        Object* canvas = Object::Create("Canvas");
        canvas->transform()->Stretch();
        background = canvas->AddComponent<Image>();
        background->SetColor(Color::Hex(0xF2F2F7));
        // Two columns of twenty, so every bubble is on screen and drawn.
        for (int i = 0; i < 40; ++i) {
            int column = i / 20, row = i % 20;
            Object* bubble = Object::Create("Bubble", canvas);
            RectTransform* t = bubble->transform();
            t->SetAnchors({0, 1}, {0, 1});
            t->SetPivot({0, 1});
            t->SetSizeDelta({500, 100});
            t->SetAnchoredPosition({30 + column * 530.f, -30 - row * 105.f});
            auto* body = bubble->AddComponent<Image>();
            body->SetColor(i % 3 ? Color::White() : Color::Hex(0x2F6FED));
            body->SetCornerRadius(24);
            Object* text = Object::Create("Text", bubble);
            text->transform()->Stretch();
            text->transform()->SetSizeDelta({-32, -16});
            auto* label = text->AddComponent<Label>();
            label->SetFontSize(26);
            label->SetText("Message " + std::to_string(i) +
                           ": <b>are you</b> coming to the <color=#1D8E00>market</color> on <i>Saturday</i>? "
                           "I can bring the <link=list>list</link>.");
            labels.push_back(label);
        }
        renderer.Render();
    }
    void Relayout() {
        for (Label* l : labels) {
            l->ForceMeshUpdate();
            benchmark::DoNotOptimize(l->preferredHeight());
        }
    }
};

// Every bubble redrawn; the text layouts come from the cache.
void BM_FrameCachedLayouts(benchmark::State& state) {
    BubbleScreen screen;
    bool flip = false;
    for (auto _ : state) {
        screen.background->SetColor(flip ? Color::Hex(0xF2F2F7) : Color::Hex(0xF2F2F8));
        flip = !flip;
        benchmark::DoNotOptimize(screen.renderer.Render());
    }
}
BENCHMARK(BM_FrameCachedLayouts)->Unit(benchmark::kMillisecond);

// The same frame with every label parsed and laid out again, as it would be without a cache.
void BM_FrameUncachedLayouts(benchmark::State& state) {
    BubbleScreen screen;
    for (auto _ : state) {
        for (Label* l : screen.labels) l->ForceMeshUpdate();
        benchmark::DoNotOptimize(screen.renderer.Render());
    }
}
BENCHMARK(BM_FrameUncachedLayouts)->Unit(benchmark::kMillisecond);

// Parsing and laying out the forty labels, without drawing.
void BM_FirstLayoutOf40Labels(benchmark::State& state) {
    BubbleScreen screen;
    for (auto _ : state) screen.Relayout();
}
BENCHMARK(BM_FirstLayoutOf40Labels)->Unit(benchmark::kMillisecond);

// Nothing changed: the layout pass runs, the drawing is skipped.
void BM_FrameUnchanged(benchmark::State& state) {
    BubbleScreen screen;
    for (auto _ : state) benchmark::DoNotOptimize(screen.renderer.Render());
}
BENCHMARK(BM_FrameUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
