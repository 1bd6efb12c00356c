#pragma once
#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"

// Runs the built keelstone program as an author would from a shell, and reads what it left
// behind: its exit code, its error output, its transcript and its working database.
namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string output;                            // everything written to stdout
    std::string errors;                            // everything written to stderr
    std::vector<nlohmann::json> transcript;        // the --transcript file, one object per line
    std::vector<std::string> ReasonLines() const;  // stderr lines that start with "keelstone: "
};

// Changes to the test's environment for one run: a variable set to a value, or removed when the
// value is empty.
using Environment = std::vector<std::pair<std::string, std::string>>;

// keelstone started with these arguments and left running; Finish waits for its end. A run
// never finished is killed.
class Background {
public:
    explicit Background(const std::vector<std::string>& args, const Environment& env = {});
    ~Background();
    Background(const Background&) = delete;
    pid_t pid() const { return m_pid; }
    // `transcript` (may be empty) is read back afterwards.
    RunResult Finish(const std::string& transcript = "");

private:
    std::unique_ptr<testing_support::TempDir> m_scratch;
    pid_t m_pid = -1;
};

// Runs keelstone with these arguments; `transcript` (may be empty) is read back afterwards.
RunResult Run(const std::vector<std::string>& args, const std::string& transcript = "",
              const Environment& env = {});

// The quick headless playthrough the tests share: a high time scale, coarse frames, a bound.
std::vector<std::string> FastPlay(const std::string& dataDir);

// Profile IDs of the shipped database, in row order.
std::vector<int> ShippedProfiles();

// What the working database and progress file say about one profile's playthrough.
struct Progress {
    std::vector<std::string> openClusters;    // cluster IDs not done
    std::vector<std::string> openSituations;  // situation IDs not done
    size_t savedNodes = 0;                    // entries left in StateLoading.json
};
Progress ReadProgress(const std::string& dataDir, int profileId);

// The events of one kind, in order.
std::vector<nlohmann::json> Events(const std::vector<nlohmann::json>& transcript, const std::string& event);

}  // namespace e2e
