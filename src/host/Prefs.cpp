#include "host/Prefs.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "host/Log.h"
#include "host/Storage.h"

namespace host {
namespace {

struct PrefsState {
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};

PrefsState& Raw() {
    static PrefsState s;
    return s;
}

// The preferences are a flat object; a little room is left for grouped values, none for a file
// nested so deep that taking it apart would run out of stack.
constexpr int kMaxDepth = 16;

nlohmann::json Parse(const std::string& text) {
    const nlohmann::json::parser_callback_t depthLimit = [](int depth, nlohmann::json::parse_event_t,
                                                            nlohmann::json&) {
        if (depth > kMaxDepth)
            throw std::runtime_error("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return true;
    };
    nlohmann::json parsed = nlohmann::json::parse(text, depthLimit);
    if (!parsed.is_object()) throw std::runtime_error("not a JSON object");
    return parsed;
}

// A file that cannot be read is kept for whoever wants to look at it, and a fresh one takes its
// place, so the next start does not meet it again.
void SetAside(const std::string& path, const std::string& why) {
    const std::string broken = path + ".broken";
    Log::Error("Preferences could not be read (" + why + "); " +
               (Storage::Rename(path, broken) ? "set aside as prefs.json.broken" : "could not be set aside") +
               ", starting with none");
    try {
        Storage::WriteAllText(path, "{}\n");
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

PrefsState& State() {
    PrefsState& s = Raw();
    if (!s.loaded) {
        s.loaded = true;
        s.values = nlohmann::json::object();
        std::string path = Prefs::FilePath();
        if (Storage::Exists(path)) {
            try {
                s.values = Parse(Storage::ReadAllText(path));
            } catch (const std::exception& e) {
                SetAside(path, e.what());
            }
        }
    }
    return s;
}

void Save() { Storage::WriteAllText(Prefs::FilePath(), State().values.dump(2) + "\n"); }

}  // namespace

std::string Prefs::FilePath() { return Storage::ConfigPath() + "/prefs.json"; }

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto& v = State().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_integer()) return defaultValue;
    const int64_t value = it->get<int64_t>();
    // Unsigned values beyond int64 read back wrapped and fall out here too.
    if (value < INT32_MIN || value > INT32_MAX || (it->is_number_unsigned() && value < 0))
        return defaultValue;
    return int(value);
}

void Prefs::SetInt(const std::string& key, int value) {
    auto& v = State().values;
    // An unchanged value costs no disk write.
    if (v.contains(key) && v[key] == value) return;
    v[key] = value;
    Save();
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& v = State().values;
    auto it = v.find(key);
    return it == v.end() || !it->is_string() ? defaultValue : it->get<std::string>();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    auto& v = State().values;
    if (v.contains(key) && v[key] == value) return;
    v[key] = value;
    Save();
}

bool Prefs::HasKey(const std::string& key) { return State().values.contains(key); }

void Prefs::DeleteAll() {
    State().values = nlohmann::json::object();
    Save();
}

// Uses Raw() because State() would load the file only to drop it.
void Prefs::Reload() { Raw().loaded = false; }

}  // namespace host
