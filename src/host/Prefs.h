#pragma once
#include <string>

namespace host {

// Stored integer preferences: a JSON object in "<config dir>/prefs.json", rewritten atomically on
// every change. A key never written reads as 0.
class Prefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    // Text preferences (the language); a key never written, or not text, reads as `defaultValue`.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteAll();
    // Forgets what is in memory; the next read loads the file again (a restart, for tests).
    static void Reload();
    static std::string FilePath();
};

}  // namespace host
