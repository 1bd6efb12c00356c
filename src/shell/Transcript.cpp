#include "shell/Transcript.h"

#include <cstdio>
#include <map>

#include "host/Time.h"

namespace {

struct TranscriptState {
    std::FILE* file = nullptr;
    std::map<int, std::function<void(const nlohmann::json&)>> sinks;
    int nextId = 1;
};

TranscriptState& State() {
    static TranscriptState s;
    return s;
}

}  // namespace

bool Transcript::Open(const std::string& path) {
    Close();
    State().file = std::fopen(path.c_str(), "a");
    return State().file != nullptr;
}

void Transcript::Close() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
}

bool Transcript::IsOpen() { return State().file != nullptr || !State().sinks.empty(); }

void Transcript::Write(const std::string& event, nlohmann::json fields) {
    TranscriptState& s = State();
    if (!s.file && s.sinks.empty()) return;
    nlohmann::json line = nlohmann::json::object();
    // Game seconds, rounded to the millisecond so runs compare cleanly. Game time is never negative.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    line["t"] = double(int64_t(host::Time::time * 1000 + 0.5)) / 1000;
    line["event"] = event;
    // A field named "t" or "event" never hides the real ones, in the file or in a sink.
    for (auto& [key, value] : fields.items())
        if (key != "t" && key != "event") line[key] = value;
    if (s.file) {
        // In the file "t" and "event" lead each line, so it reads down the left edge.
        nlohmann::ordered_json ordered = {{"t", line["t"]}, {"event", event}};
        for (auto& [key, value] : fields.items())
            if (key != "t" && key != "event") ordered[key] = value;
        std::string text = ordered.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fflush(s.file);
    }
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(line);
}

int Transcript::AddSink(std::function<void(const nlohmann::json&)> sink) {
    int id = State().nextId++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Transcript::RemoveSink(int id) { State().sinks.erase(id); }
