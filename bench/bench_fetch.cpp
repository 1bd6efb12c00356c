// What the situation loader adds to reading a situation's rows: FetchSituation of a 200-node text
// situation (one query per node, listeners attached, nodes built) against reading the same 200
// rows through one prepared statement, rebound per row. Both open and close their connection.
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

// The floor: the same rows, every column read as text, through one statement prepared once.
void BM_BareRowReads(benchmark::State& state) {
    std::vector<std::string> ids;
    for (int i = 0; i < kNodes; ++i) ids.push_back(NodeId(i));
    for (auto _ : state) {
        DataBank::Connection db(g_path);
        DataBank::Statement select = db.Prepare("SELECT * FROM Text WHERE ID = ?");
        size_t bytes = 0;
        for (const std::string& id : ids) {
            select.Bind(1, id);
            while (select.Step())
                for (int c = 0; c < 11; ++c) bytes += select.Text(c).size();
            select.Reset();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_BareRowReads)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BuildSituation();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(std::filesystem::path(g_path).parent_path());
    return 0;
}
