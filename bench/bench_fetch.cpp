// What the situation loader adds to reading a situation's rows: FetchSituation (one query per
// node, listeners attached, nodes built, the log written to a file and the bank wired as in play)
// against reading the same rows through one prepared statement, rebound per row. Both open and
// close their connection. Two shapes: a 200-node binary tree, and 20 two-way choices that rejoin
// at the next question (60 nodes, a million paths). Goals: the tree within 1.3x its bare reads,
// the chain within 5 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/bank/BankOperations.h"
#include "database/SchemaSql.h"
#include "database/Sqlite.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "story/AppCallback.h"
#include "story/AppExecution.h"
#include "story/DbBehaviourModule.h"
#include "story/SituationModule.h"
#include "story/StateLoadingModule.h"

namespace {

constexpr int kNodes = 200;
constexpr int kSituation = 3;
constexpr int kChainSituation = 4;
constexpr int kChoices = 20;

std::string g_path;
DbBehaviourModule* g_loader = nullptr;

std::string NodeId(int i) { return "t" + std::to_string(i); }

// A binary tree of choices: node i leads to 2i+1 and 2i+2 where they exist, the leaves end the
// situation. Every third node moves money, as content does.
void BuildSituation() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "keelstone-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temp folder");
    host::Storage::SetDataPath(tmpl);
    host::Log::SetEchoToStderr(false);
    host::Log::SetFile(tmpl + "/keelstone.log");
    g_path = tmpl + "/Keelstone.db";

    DataBank::Connection db(g_path);
    db.Exec(kSchemaSql);
    db.Exec("BEGIN");
    db.Prepare("INSERT INTO Situation VALUES (?, 'Text', 't0', 'False')").BindAll(kSituation).Run();
    DataBank::Statement insert = db.Prepare("INSERT INTO Text VALUES (?, ?, ?, ?, ?, ?, ?, ?, '0', '0', '')");
    for (int i = 0; i < kNodes; ++i) {
        std::string next;
        for (int child : {2 * i + 1, 2 * i + 2})
            if (child < kNodes) next += (next.empty() ? "" : ",") + NodeId(child);
        if (next.empty()) next = "End";
        insert.BindAll(i, NodeId(i), i % 2 ? "True" : "False", "Ann",
                       "A first line of an ordinary message " + std::to_string(i) + "\nand a second line",
                       next, i % 3 ? "0" : "-12.5", "Groceries");
        insert.Run();
        insert.Reset();
    }
    // The rejoining chain: question c<i> offers l<i> and r<i>, both lead on to c<i+1>.
    db.Prepare("INSERT INTO Situation VALUES (?, 'Text', 'c0', 'False')").BindAll(kChainSituation).Run();
    for (int i = 0; i < kChoices; ++i) {
        const std::string n = std::to_string(i);
        const std::string next = i + 1 < kChoices ? "c" + std::to_string(i + 1) : "End";
        const std::string rows[3][3] = {
            {"c" + n, "False", "l" + n + ",r" + n}, {"l" + n, "True", next}, {"r" + n, "True", next}};
        for (const auto& row : rows) {
            insert.BindAll(kNodes + i * 3 + int(&row - rows), row[0], row[1], "Ann",
                           "Line of " + row[0] + "\nand a second line", row[2], "0", "");
            insert.Run();
            insert.Reset();
        }
    }
    db.Exec("COMMIT");

    host::Object* modules = host::Object::Create("Modules");
    modules->AddComponent<StateLoadingModule>();
    modules->AddComponent<SituationModule>();
    modules->AddComponent<BankOperations>();
    g_loader = modules->AddComponent<DbBehaviourModule>();
}

int CountNodes(const std::shared_ptr<AppExecution>& node) {
    auto* text = dynamic_cast<TextMsgObj*>(node.get());
    if (!text) return 0;
    int n = 1;
    for (const auto& cb : text->nextText)
        if (cb) n += CountNodes(cb->AppExecution);
    return n;
}

void BM_FetchSituation(benchmark::State& state) {
    for (auto _ : state) {
        std::shared_ptr<AppExecution> first = g_loader->FetchSituation(1, kSituation, "");
        benchmark::DoNotOptimize(first);
    }
    if (CountNodes(g_loader->FetchSituation(1, kSituation, "")) != kNodes)
        state.SkipWithError("wrong node count");
}
BENCHMARK(BM_FetchSituation)->Unit(benchmark::kMicrosecond);

void BM_FetchRejoiningChain(benchmark::State& state) {
    for (auto _ : state) {
        std::shared_ptr<AppExecution> first = g_loader->FetchSituation(1, kChainSituation, "");
        benchmark::DoNotOptimize(first);
    }
}
BENCHMARK(BM_FetchRejoiningChain)->Unit(benchmark::kMicrosecond);

std::vector<std::string> TreeIds() {
    std::vector<std::string> ids;
    for (int i = 0; i < kNodes; ++i) ids.push_back(NodeId(i));
    return ids;
}

std::vector<std::string> ChainIds() {
    std::vector<std::string> ids;
    for (int i = 0; i < kChoices; ++i)
        for (const char* p : {"c", "l", "r"}) ids.push_back(p + std::to_string(i));
    return ids;
}

// The floor: the same rows, every column read as text, through one statement prepared once. Each
// read takes its own file lock, as a lone query does; with `oneRead` all share one read
// transaction, as the loader reads them, which is the stricter floor.
void BareRowReads(benchmark::State& state, const std::vector<std::string>& ids, bool oneRead) {
    for (auto _ : state) {
        DataBank::Connection db(g_path);
        if (oneRead) db.Exec("BEGIN");
        DataBank::Statement select = db.Prepare("SELECT * FROM Text WHERE ID = ?");
        size_t bytes = 0;
        for (const std::string& id : ids) {
            select.Bind(1, id);
            while (select.Step())
                for (int c = 0; c < 11; ++c) bytes += select.Text(c).size();
            select.Reset();
        }
        if (oneRead) db.Exec("COMMIT");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK_CAPTURE(BareRowReads, Tree, TreeIds(), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BareRowReads, Chain, ChainIds(), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BareRowReads, TreeInOneRead, TreeIds(), true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BuildSituation();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(std::filesystem::path(g_path).parent_path());
    return 0;
}
