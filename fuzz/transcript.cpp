// The transcript writer: whatever a story puts into an event, each file line is one JSON object
// on one line that starts with "t" and "event" and carries every field, and sinks see the same.
// The input is the event name, a newline, then the fields as JSON (or as one text when not JSON).
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Expect.h"
#include "host/Time.h"
#include "shell/Transcript.h"

namespace {

std::string g_path;
nlohmann::json g_seen;

// True when the value writes as valid UTF-8, so the file must carry it unchanged.
bool Clean(const nlohmann::json& value) {
    try {
        value.dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char path[] = "/tmp/keelstone-fuzz-transcript-XXXXXX";
    int fd = mkstemp(path);
    Expect(fd >= 0, "a scratch file can be made");
    close(fd);
    g_path = path;
    std::atexit([] { unlink(g_path.c_str()); });
    Transcript::AddSink([](const nlohmann::json& line) { g_seen = line; });
    host::Time::time = 12.3456;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string event = input.substr(0, newline);
    const std::string rest = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    nlohmann::json fields = nlohmann::json::parse(rest, nullptr, false);
    if (!fields.is_object()) fields = nlohmann::json{{"text", rest}};

    std::ofstream(g_path, std::ios::trunc).close();
    Expect(Transcript::Open(g_path), "the transcript opens");
    g_seen = nullptr;
    Transcript::Write(event, fields);
    Transcript::Close();

    const std::string written = ReadAll(g_path);
    Expect(!written.empty() && written.back() == '\n' && written.find('\n') == written.size() - 1,
           "an event is exactly one line");
    const nlohmann::ordered_json line = nlohmann::ordered_json::parse(written, nullptr, false);
    Expect(line.is_object() && line.size() >= 2, "a line is a JSON object");
    Expect(line.begin().key() == "t" && std::next(line.begin()).key() == "event",
           "a line starts with t and event");
    Expect(line["t"] == 12.346, "t is the game time to the millisecond");
    if (Clean(event)) Expect(line["event"] == event, "the event name is written as given");
    for (const auto& [key, value] : fields.items()) {
        if (key == "t" || key == "event" || !Clean(key) || !Clean(value)) continue;
        Expect(line.contains(key) && line[key].dump() == value.dump(), "every field is written as given");
    }
    Expect(g_seen.is_object() && g_seen["event"] == event, "a sink sees the event");
    return 0;
}
