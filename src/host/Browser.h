#pragma once
#include <functional>
#include <string>

namespace host {

// Opens a web address in the system's browser. Only http, https and mailto addresses are opened,
// by spawning the desktop's opener with an argument vector (never through a shell).
class Browser {
public:
    static bool IsAllowed(const std::string& url);
    // True when the opener was started.
    static bool OpenURL(const std::string& url);
    // Replaces the spawn (tests and headless runs record instead of opening).
    static inline std::function<bool(const std::string&)> launcher;
};

}  // namespace host
