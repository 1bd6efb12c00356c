/*
 * Starts the keelstone binary as a child process with its own environment and output files, waits
 * for it to end, and gathers its exit code, streams and transcript into a RunResult. Run does this
 * in one step, while a test that must act during the game holds a Background and calls Finish
 * itself. ReadProgress then examines the database and progress file a run left in its data folder.
 * ShippedProfiles needs no run, since it reads the database in the assets folder.
 */
#include "GameRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "TestSupport.h"
#include "database/Sqlite.h"
#include "database/TextParsing.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace e2e {

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the first column of the matching rows as text, with the key bound to the one placeholder.
// No matching row gives an empty list, which ReadProgress counts as not done.
std::vector<std::string> Column(DataBank::Connection& db, const std::string& sql, const std::string& key) {
    std::vector<std::string> out;
    DataBank::Statement st = db.Prepare(sql);
    st.Bind(1, key);
    while (st.Step()) out.push_back(st.Text(0));
    return out;
}

}  // namespace

std::vector<std::string> RunResult::ReasonLines() const {
    std::vector<std::string> lines;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("keelstone: ", 0) == 0) lines.push_back(line);
    return lines;
}

namespace {

// Names are compared whole, so a change to HOME leaves HOME_DIR alone. The old entry is dropped
// before the new one is added, so the child never sees two values for one name.
std::vector<std::string> ChangedEnvironment(const Environment& changes) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        const std::string name = var.substr(0, var.find('='));
        bool changed = false;
        for (const auto& [key, value] : changes) changed = changed || key == name;
        if (!changed) vars.push_back(var);
    }
    for (const auto& [key, value] : changes)
        if (!value.empty()) vars.push_back(key + "=" + value);
    return vars;
}

}  // namespace

// Output goes to files, not pipes: a pipe that nobody reads would fill up and block a long run.
// The files live in the scratch folder, which lasts as long as this object.
Background::Background(const std::vector<std::string>& args, const Environment& env)
    : m_scratch(std::make_unique<testing_support::TempDir>()) {
    const std::string outPath = m_scratch->File("stdout.txt"), errPath = m_scratch->File("stderr.txt");
    std::vector<std::string> argv = {KEELSTONE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers refer to the strings in argv, so argv must not change until the spawn is
    // done. The closing null marks the end of the list.
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> vars = ChangedEnvironment(env);
    std::vector<char*> rawVars;
    for (std::string& v : vars) rawVars.push_back(v.data());
    rawVars.push_back(nullptr);
    // The first argument is used as the path itself, with no search through PATH. Failure comes
    // back as the return value; the constructor then throws, so the destructor does not run and no
    // process is signalled.
    const int spawned = posix_spawn(&m_pid, raw[0], &files, nullptr, raw.data(), rawVars.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
}

// The check matters because kill with -1 would signal every process the user may signal. SIGKILL
// also ends a process held by SIGSTOP, and the wait reaps it before the scratch folder is removed.
Background::~Background() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

RunResult Background::Finish(const std::string& transcript) {
    int status = 0;
    waitpid(m_pid, &status, 0);
    // Once reaped, the number may be given to another process, so it is forgotten here and the
    // destructor leaves it alone. Finish is therefore called once per object.
    m_pid = -1;
    RunResult result;
    // Death by a signal is reported as a shell would: SIGKILL, number 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = ReadFile(m_scratch->File("stdout.txt"));
    result.errors = ReadFile(m_scratch->File("stderr.txt"));
    if (!transcript.empty()) {
        // A missing transcript gives no lines, but a line that is not valid JSON throws.
        std::istringstream lines(ReadFile(transcript));
        for (std::string line; std::getline(lines, line);)
            result.transcript.push_back(nlohmann::json::parse(line));
    }
    return result;
}

RunResult Run(const std::vector<std::string>& args, const std::string& transcript, const Environment& env) {
    return Background(args, env).Finish(transcript);
}

std::vector<std::string> FastPlay(const std::string& dataDir) {
    return {"--headless",   "--data-dir", dataDir,      "--assets", KEELSTONE_ASSETS_DIR,
            "--time-scale", "1000",       "--fixed-dt", "0.05",     "--quit-at-end"};
}

std::vector<int> ShippedProfiles() {
    DataBank::Connection db(std::string(KEELSTONE_ASSETS_DIR) + "/Keelstone_db_v1.db");
    std::vector<int> ids;
    // Without the ordering SQLite promises no row order, and tests that take the first or last
    // profile could change subject.
    DataBank::Statement st = db.Prepare("SELECT ID FROM Profile ORDER BY rowid");
    while (st.Step()) ids.push_back(int(st.Int(0)));
    return ids;
}

Progress ReadProgress(const std::string& dataDir, int profileId) {
    Progress progress;
    DataBank::Connection db(dataDir + "/Keelstone.db");
    const std::string profile = std::to_string(profileId);
    for (const std::string& list : Column(db, "SELECT Cluster FROM Profile WHERE ID = ?", profile))
        for (const std::string& cluster : DataBank::Split(list, ',')) {
            // Done means exactly one row reading "True"; a listed cluster with no row counts as
            // open.
            if (Column(db, "SELECT IsDone FROM Cluster WHERE ID = ?", cluster) !=
                std::vector<std::string>{"True"})
                progress.openClusters.push_back(cluster);
            // A cluster names its situations in two columns, one holding a single ID and the other
            // a comma-separated list; both are gathered, and empty entries are skipped below.
            std::vector<std::string> situations =
                Column(db, "SELECT SituationSocialImpact FROM Cluster WHERE ID = ?", cluster);
            for (const std::string& rest : Column(db, "SELECT Situation FROM Cluster WHERE ID = ?", cluster))
                for (const std::string& s : DataBank::Split(rest, ',')) situations.push_back(s);
            for (const std::string& s : situations)
                if (!s.empty() && Column(db, "SELECT IsDone FROM Situation WHERE ID = ?", s) !=
                                      std::vector<std::string>{"True"})
                    progress.openSituations.push_back(s);
        }
    // A missing or malformed progress file throws here, so zero saved nodes means the list was
    // really read and empty.
    const nlohmann::json saved = nlohmann::json::parse(ReadFile(dataDir + "/StateLoading.json"));
    progress.savedNodes = saved.at("AppExeIdList").size();
    return progress;
}

std::vector<nlohmann::json> Events(const std::vector<nlohmann::json>& transcript, const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& line : transcript)
        if (line.value("event", "") == event) out.push_back(line);
    return out;
}

}  // namespace e2e
