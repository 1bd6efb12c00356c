// The durable writes of one reply choice, as the game makes them: inside one story step the
// player's line and the contact's answer go into TextHistory, the chosen path's bank row into
// BankHistory, the next node joins the saved list and the finished one leaves it (with its
// finished mark); the step commits and StateLoading.json follows. The data folder is a real one
// (KEELSTONE_BENCH_DIR, default /tmp), so every fsync is paid. Goal: 1.5 ms per choice. The
// slowest choices (p99, max) show what copying the write-ahead log back into the database costs
// the frame it lands in.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/BankEntity.h"
#include "database/HistoryEntity.h"
#include "database/LocalDb.h"
#include "database/SchemaSql.h"
#include "database/Sqlite.h"
#include "database/StoryRecord.h"
#include "database/StoryStep.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "story/AppExecution.h"
#include "story/StateLoadingModule.h"

namespace {

struct TapWorld {
    std::string dir;
    StateLoadingModule* progress = nullptr;

    TapWorld() {
        host::Log::SetEchoToStderr(false);
        const char* base = std::getenv("KEELSTONE_BENCH_DIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/keelstone-bench-XXXXXX";
        dir = mkdtemp(tmpl.data());
        host::Storage::SetDataPath(dir);
        {
            DataBank::Connection db(dir + "/Keelstone.db");
            db.Exec(std::string("BEGIN;") + kSchemaSql + "\nCOMMIT;");
        }
        progress = host::Object::Create("Progress")->AddComponent<StateLoadingModule>();
        progress->Init();
    }
    ~TapWorld() { std::filesystem::remove_all(dir); }
};

std::shared_ptr<TextMsgObj> Node(int n) {
    auto node = std::make_shared<TextMsgObj>();
    node->AppExe_Id = "t" + std::to_string(n);
    node->Situation_Id = 3;
    node->Cluster_Id = 1;
    return node;
}

void Tap(StateLoadingModule& progress, int n) {
    DataBank::StoryStep step;
    {
        DataBank::LocalDb db("", false);
        db.appendTableFromBottom("TextHistory", DataBank::HistoryEntity(std::to_string(2 * n), "3", "True",
                                                                        "Ann", "Sure, I can lend it."));
        db.appendTableFromBottom(
            "TextHistory",
            DataBank::HistoryEntity(std::to_string(2 * n + 1), "3", "False", "Ann", "Thank you so much!"));
        db.close();
    }
    progress.RegisterToCurrentState(*Node(n + 1));
    progress.ForgetAppExe("t" + std::to_string(n));
    DataBank::StoryRecord::MarkFinished("t" + std::to_string(n), 3);
    {
        DataBank::LocalDb db("", false);
        db.appendTableFromBottom("BankHistory", DataBank::BankEntity("", "3", "Lent to Ann", "-20", "480"));
        db.close();
    }
    step.Commit();
}

void BM_ReplyChoiceWrites(benchmark::State& state) {
    TapWorld world;
    int n = 0;
    world.progress->RegisterToCurrentState(*Node(n));
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Tap(*world.progress, n++);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (DataBank::StoryStep::HasUnsaved()) state.SkipWithError("a step could not be committed");
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_ReplyChoiceWrites)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
