// One RegisterToCurrentState: the node joins the saved list and StateLoading.json is rewritten
// atomically (temporary file, flush, rename). Measured with one entry already saved, the usual
// state during play, so each iteration writes a two-entry file and then drops back to one.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/Log.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "story/AppExecution.h"
#include "story/StateLoadingModule.h"

namespace {

struct ProgressWorld {
    std::string dir;
    StateLoadingModule* progress = nullptr;

    ProgressWorld() {
        host::Log::SetEchoToStderr(false);
        char tmpl[] = "/tmp/keelstone-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        host::Storage::SetDataPath(dir);
        progress = host::Object::Create("Progress")->AddComponent<StateLoadingModule>();
        progress->Init();
    }
    ~ProgressWorld() { std::filesystem::remove_all(dir); }
};

std::shared_ptr<TextMsgObj> Node(const std::string& id) {
    auto node = std::make_shared<TextMsgObj>();
    node->AppExe_Id = id;
    node->Situation_Id = 3;
    node->Cluster_Id = 1;
    return node;
}

void BM_RegisterToCurrentState(benchmark::State& state) {
    ProgressWorld world;
    auto running = Node("t1");
    auto next = Node("t2");
    world.progress->RegisterToCurrentState(*running);
    for (auto _ : state) {
        world.progress->RegisterToCurrentState(*next);
        state.PauseTiming();
        world.progress->ForgetAppExe(next->AppExe_Id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RegisterToCurrentState)->Unit(benchmark::kMicrosecond);

// The same write of a node that is already listed (a resumed node): the file is still rewritten.
void BM_RegisterAlreadyListed(benchmark::State& state) {
    ProgressWorld world;
    auto running = Node("t1");
    world.progress->RegisterToCurrentState(*running);
    for (auto _ : state) world.progress->RegisterToCurrentState(*running);
}
BENCHMARK(BM_RegisterAlreadyListed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
