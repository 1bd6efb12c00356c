// The story logic of one choice cycle, without drawing and without writes, next to the same cycle
// in inkjs measured in this run. A cycle: the player's reply taken from the pending node's
// callbacks, the callback run (the reply node dispatched to the messenger's queue, then the
// listeners), the reply's one follow-up run the same way (the next question dispatched), the new
// lines read out and the next two choice labels read.
//
// The story is a chain of two-line questions whose two one-line replies rejoin at the next
// question, loaded by the real situation loader; the inkjs story (bench/cycle.js) has the same
// shape. The messenger stands in with its real queue and no screen; the progress listener keeps
// the unfinished-node list in memory as the real one does, without its file and row. Figures are
// CPU time per cycle, the median of several rounds.
//
// inkjs is installed with `npm ci --prefix bench/inkjs`; without node or the package this says so
// and prints ours alone.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/text/TextMsgObjManager.h"
#include "database/SchemaSql.h"
#include "database/Sqlite.h"
#include "host/HeadlessRunner.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "shell/AppController.h"
#include "story/AppCallbackModule.h"
#include "story/AppExecutionModule.h"
#include "story/DbBehaviourModule.h"
#include "story/StateLoadingModule.h"

#ifndef KEELSTONE_BENCH_DIR
#define KEELSTONE_BENCH_DIR "bench"
#endif

namespace {

constexpr int kSituation = 5;
constexpr int kQuestions = 400;  // one round: a cycle per question but the last
constexpr int kRounds = 15;
const std::string kSpeaker = "Ann";

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The progress bookkeeping in memory: a dispatched node joins the list, its listener takes it off.
struct MemoryProgress {
    StateLoadingModule::StateLoadingObject list;
    void Finish(const EventData& data) {
        auto arg = data.GetEventData<StateLoadingModule::FinishArg>(this, "FinishCurrentState");
        if (arg) list.RemoveAppExe(arg->appExeId);
    }
};

// The messenger without its screen: a node that arrives becomes its speaker's pending node.
class QueueOnlyTextApp : public AppController {
public:
    TextMsgObjManager* queue = nullptr;
    MemoryProgress* progress = nullptr;
    void ExecuteAppExecution(const std::shared_ptr<AppExecution>& node) override {
        auto text = std::dynamic_pointer_cast<TextMsgObj>(node);
        if (!text) throw std::bad_cast();
        progress->list.AddAppExe(text->AppExe_Id, text->Situation_Id, text->Cluster_Id);
        queue->AddMsgObj(text);
    }
    void OnShow() override {}
    void OnShowBeforeTransition() override {}
    void OnHide() override {}
    void Init() override {}
};

struct Bench {
    std::string contentDir, emptyDir;
    DbBehaviourModule* loader = nullptr;
    TextMsgObjManager* queue = nullptr;
    MemoryProgress progress;
};

std::string TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "keelstone-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temp folder");
    return tmpl;
}

void WriteStory(const std::string& path) {
    DataBank::Connection db(path);
    db.Exec(kSchemaSql);
    db.Exec("BEGIN");
    db.Prepare("INSERT INTO Situation VALUES (?, 'Text', 'c0', 'False')").BindAll(kSituation).Run();
    DataBank::Statement insert = db.Prepare("INSERT INTO Text VALUES (?, ?, ?, ?, ?, ?, ?, ?, '0', '0', '')");
    int row = 0;
    for (int i = 0; i < kQuestions; ++i) {
        const std::string n = std::to_string(i);
        const std::string next = i + 1 < kQuestions ? "c" + std::to_string(i + 1) : "End of the bench";
        const std::string rows[3][4] = {
            {"c" + n, "False", "A first line of an ordinary message " + n + "\nand a second line",
             "l" + n + ",r" + n},
            {"l" + n, "True", "Sure, see you there", next},
            {"r" + n, "True", "Not today", next}};
        for (const auto& r : rows) {
            insert.BindAll(++row, r[0], r[1], kSpeaker, r[2], r[3], "0", "");
            insert.Run();
            insert.Reset();
        }
    }
    db.Exec("COMMIT");
}

void SetUp(Bench& b) {
    b.contentDir = TempDir();
    b.emptyDir = TempDir();
    host::Log::SetEchoToStderr(false);
    host::Log::SetFile(b.contentDir + "/keelstone.log");
    host::Storage::SetDataPath(b.contentDir);
    WriteStory(b.contentDir + "/Keelstone.db");

    host::Object* modules = host::Object::Create("Modules");
    modules->AddComponent<AppExecutionModule>();
    modules->AddComponent<AppCallbackModule>();
    b.loader = modules->AddComponent<DbBehaviourModule>();
    b.loader->SetEnabled(false);  // its start-up would begin a game; only its loader is wanted
    host::Object* app = host::Object::Create("TextApp");
    b.queue = app->AddComponent<TextMsgObjManager>();
    auto* controller = app->AddComponent<QueueOnlyTextApp>();
    controller->queue = b.queue;
    controller->progress = &b.progress;
    auto info = std::make_shared<AppInfo>();
    info->App = Utility::Text;
    info->AppName = "Text";
    controller->SetAppInfo(info);
    host::HeadlessRunner().Frame();  // the controller registers
}

// The whole chain loaded and given its listeners, the first question pending.
std::shared_ptr<AppExecution> Load(Bench& b) {
    host::Storage::SetDataPath(b.contentDir);
    std::shared_ptr<AppExecution> first = b.loader->FetchSituation(1, kSituation, "");
    std::vector<std::shared_ptr<AppExecution>> pending{first};
    while (!pending.empty()) {
        std::shared_ptr<AppExecution> node = pending.back();
        pending.pop_back();
        auto* text = dynamic_cast<TextMsgObj*>(node.get());
        if (!text || !text->nextText[0] || !text->nextText[0]->CallbackFuntion.Listeners().empty()) continue;
        for (const AppCallbackPtr& cb : text->nextText) {
            if (!cb) continue;
            cb->CallbackFuntion.AddListener(
                AppCallbackEvent::Make(&b.progress, "FinishCurrentState", &MemoryProgress::Finish),
                StateLoadingModule::FinishArg(node));
            if (cb->AppExecution) pending.push_back(cb->AppExecution);
        }
    }
    // No working database from here on: a story step then writes nothing.
    host::Storage::SetDataPath(b.emptyDir);
    AppExecutionModule::Instance->Execute(first);
    return first;
}

// Takes follow-up `i` of the pending node as the messenger does when a reply is tapped or a
// node's lines are all shown, and reads what the next node shows.
size_t Take(Bench& b, size_t i) {
    std::vector<std::string> labels;
    std::vector<AppCallbackPtr> callbacks;
    if (!b.queue->TryGetCallback(kSpeaker, labels, callbacks) || i >= callbacks.size())
        throw std::runtime_error("no follow-up to take");
    const AppCallbackPtr chosen = callbacks[i];
    b.queue->RemoveMsgObj(kSpeaker);
    AppCallbackModule::Instance->Execute(chosen);
    size_t shown = 0;
    std::string line;
    if (b.queue->TryGetCurrentMsg(kSpeaker, line)) do
            shown += line.size();
        while (b.queue->TryGetNextMsg(kSpeaker, line));
    return shown;
}

size_t Cycle(Bench& b, int i) {
    size_t shown = Take(b, size_t(i & 1));  // the reply
    shown += Take(b, 0);                    // on to the next question
    std::vector<std::string> labels;
    std::vector<AppCallbackPtr> callbacks;
    b.queue->TryGetCallback(kSpeaker, labels, callbacks);
    return shown + labels.size();
}

double OursMicroseconds(Bench& b) {
    std::vector<double> perCycle;
    size_t sink = 0;
    for (int round = 0; round <= kRounds; ++round) {
        std::shared_ptr<AppExecution> first = Load(b);
        const double start = CpuSeconds();
        for (int i = 0; i + 1 < kQuestions; ++i) sink += Cycle(b, i);
        const double used = CpuSeconds() - start;
        if (round > 0) perCycle.push_back(used * 1e6 / (kQuestions - 1));  // round 0 warms up
        if (b.progress.list.AppExeIdList.size() != 1) throw std::runtime_error("progress list is off");
        b.queue->RemoveMsgObj(kSpeaker);
        b.progress.list.AppExeIdList.clear();
    }
    if (sink == 0) throw std::runtime_error("the story showed nothing");
    std::sort(perCycle.begin(), perCycle.end());
    return perCycle[perCycle.size() / 2];
}

// One line from bench/cycle.js, or why there is none.
std::string InkReference() {
    const std::string dir = KEELSTONE_BENCH_DIR;
    if (!std::filesystem::exists(dir + "/inkjs/node_modules/inkjs/package.json"))
        return "inkjs: not installed (npm ci --prefix " + dir + "/inkjs), no reference";
    if (system("node --version > /dev/null 2>&1") != 0) return "inkjs: node is not available, no reference";
    const std::string command = "node '" + dir + "/cycle.js' " + std::to_string(kRounds) + " 2000 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "inkjs: node could not be started, no reference";
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int status = pclose(pipe);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    if (status != 0) return "inkjs: failed (" + out + ")";
    return out;
}

}  // namespace

int main() {
    Bench b;
    SetUp(b);
    const double ours = OursMicroseconds(b);
    printf("keelstone: %.2f us CPU per cycle (median of %d rounds of %d)\n", ours, kRounds, kQuestions - 1);
    printf("%s\n", InkReference().c_str());
    printf("goal: ours <= inkjs\n");
    std::filesystem::remove_all(b.contentDir);
    std::filesystem::remove_all(b.emptyDir);
    return 0;
}
