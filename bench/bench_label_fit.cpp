// Fitting one contact preview to its box when a message of N characters arrives: the text is cut
// to the longest start that fits with "...". Compared with laying the whole message out once,
// which any fitting must do to learn that it is too wide: the fit should grow with N as that does.
#include <benchmark/benchmark.h>

#include <string>

#include "apps/text/LabelFitter.h"
#include "host/World.h"
#include "host/ui/Ui.h"

namespace {

std::string Message(int64_t characters) {
    static const std::string words = "Are you still coming on Saturday? I can bring the list and the keys. ";
    std::string text;
    while (int64_t(text.size()) < characters) text += words;
    text.resize(size_t(characters));
    return text;
}

struct Preview {
    host::Label* label = nullptr;
    MessagePreviewShortener* fitter = nullptr;

    Preview() {
        host::World::Reset();
        host::Object* row = host::Object::Create("Preview");
        row->transform()->SetSizeDelta({600, 44});
        label = row->AddComponent<host::Label>();
        label->SetFontSize(30);
        label->SetText("Hello");
        fitter = row->AddComponent<MessagePreviewShortener>();
        host::World::Get().Step(1 / 60.f);  // its first frame fits the font to the box
    }
    void Fit(const std::string& text) {
        label->SetText(text);
        fitter->defaultText = text;
        fitter->prevWidth = 0;
        fitter->Pass();
    }
};

void BM_FitPreview(benchmark::State& state) {
    Preview preview;
    const std::string text = Message(state.range(0));
    for (auto _ : state) {
        preview.Fit(text);
        benchmark::DoNotOptimize(preview.label->text());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FitPreview)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The floor: the whole message laid out once, as the fitter must to find it too wide.
void BM_LayOutWholeMessage(benchmark::State& state) {
    Preview preview;
    const std::string text = Message(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(preview.label->GetPreferredValues(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayOutWholeMessage)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
