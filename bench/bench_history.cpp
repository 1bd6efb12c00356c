// How much the history protocol adds to one contact's latest lines: 20 rows out of a million
// history rows over 50 speakers, through AppDataManager against the same indexed query by hand.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/AppDataManager.h"
#include "database/SchemaSql.h"
#include "database/Sqlite.h"
#include "database/TextDataDesc.h"
#include "host/Log.h"
#include "host/Storage.h"

namespace {

constexpr int kRows = 1'000'000;
constexpr int kSpeakers = 50;
constexpr const char* kLatestBySpeaker =
    "SELECT * FROM TextHistory where Speaker =? order by ID DESC LIMIT ?";

std::string g_dir;
std::string g_path;
std::vector<std::string> g_speakers;

void BuildHistory() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "keelstone-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temp folder");
    g_dir = tmpl;
    g_path = g_dir + "/Keelstone.db";
    host::Storage::SetDataPath(g_dir);
    for (int s = 0; s < kSpeakers; ++s) g_speakers.push_back("Speaker " + std::to_string(s));

    DataBank::Connection db(g_path);
    db.Exec(kSchemaSql);
    db.Exec("BEGIN");
    DataBank::Statement insert = db.Prepare("INSERT INTO TextHistory VALUES (?, ?, ?, ?, ?)");
    for (int i = 1; i <= kRows; ++i) {
        insert.BindAll(i, i / 40, (i % 3) ? "False" : "True", g_speakers[size_t(i % kSpeakers)],
                       "A message line of ordinary length, number " + std::to_string(i));
        insert.Run();
        insert.Reset();
    }
    db.Exec("COMMIT");
}

// The protocol as the text app calls it: one connection opened and closed per request.
void BM_ProtocolLatestBySpeaker(benchmark::State& state) {
    size_t s = 0;
    for (auto _ : state) {
        auto rows = AppDataManager::RequestData(AppDataManager::Protocol::TEXT_GET_LATEST_BY_SPEAKER,
                                                {"20", g_speakers[s++ % kSpeakers]});
        if (rows->size() != 20) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ProtocolLatestBySpeaker)->Unit(benchmark::kMicrosecond);

// Reads one row into the same record the protocol builds, so both sides do the same work.
std::shared_ptr<TextDataDesc> Row(const DataBank::Statement& q) {
    return std::make_shared<TextDataDesc>(int(q.Int(0)), q.Text(3), q.Text(4), q.Text(2) != "False",
                                          int(q.Int(1)));
}

// The same indexed query by hand, also opening its own connection each time.
void BM_RawQueryOwnConnection(benchmark::State& state) {
    size_t s = 0;
    for (auto _ : state) {
        DataBank::Connection db(g_path);
        DataBank::Statement q = db.Prepare(kLatestBySpeaker);
        q.BindAll(g_speakers[s++ % kSpeakers], 20);
        std::vector<std::shared_ptr<TextDataDesc>> rows;
        while (q.Step()) rows.push_back(Row(q));
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_RawQueryOwnConnection)->Unit(benchmark::kMicrosecond);

// The floor: a held connection and a prepared statement reused.
void BM_RawQueryHeldStatement(benchmark::State& state) {
    DataBank::Connection db(g_path);
    DataBank::Statement q = db.Prepare(kLatestBySpeaker);
    size_t s = 0;
    for (auto _ : state) {
        q.Reset();
        q.BindAll(g_speakers[s++ % kSpeakers], 20);
        std::vector<std::shared_ptr<TextDataDesc>> rows;
        while (q.Step()) rows.push_back(Row(q));
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_RawQueryHeldStatement)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    host::Log::SetEchoToStderr(false);
    BuildHistory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return 0;
}
