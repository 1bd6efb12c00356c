#include "host/Prefs.h"

#include <nlohmann/json.hpp>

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

PrefsState& State() {
    PrefsState& s = Raw();
    if (!s.loaded) {
        s.loaded = true;
        s.values = nlohmann::json::object();
        std::string path = Prefs::FilePath();
        if (Storage::Exists(path)) {
            try {
                auto parsed = nlohmann::json::parse(Storage::ReadAllText(path));
                if (parsed.is_object()) s.values = parsed;
            } catch (const std::exception& e) {
                Log::Error("Preferences could not be read, starting with none: " + std::string(e.what()));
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
    return it->get<int>();
}

void Prefs::SetInt(const std::string& key, int value) {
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

void Prefs::Reload() { Raw().loaded = false; }

}  // namespace host
