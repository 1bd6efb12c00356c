#include "host/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <thread>

#include "host/Log.h"

#ifdef __EMSCRIPTEN__
// clang-format off
// The page's own browser opens it, in a new tab that cannot reach back into the game.
EM_JS(int, keelstone_open_url, (const char* url), {
    return window.open(UTF8ToString(url), "_blank", "noopener,noreferrer") !== undefined ? 1 : 0;
});
// clang-format on
#else
extern char** environ;
#endif

namespace host {

bool Browser::IsAllowed(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The unsigned parameter matters: with a signed char, UTF-8 bytes would be negative and count
    // as control characters.
    bool control = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    if (control) return false;
    // Something must follow the colon: "mailto:" has its colon at 6 and size 7, so it is refused.
    if (scheme == "mailto") return url.size() > colon + 1;
    return (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 &&
           url.size() > colon + 3;
}

bool Browser::OpenURL(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Error("Refusing to open the address \"" + url +
                   "\": only http, https and mailto addresses are opened");
        return false;
    }
    if (launcher) return launcher(url);
#ifdef __EMSCRIPTEN__
    Log::Info("Opening " + url);
    return keelstone_open_url(url.c_str()) != 0;
#else
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Error("Could not start xdg-open to open " + url);
        return false;
    }
    Log::Info("Opening " + url);
    // Reap it without blocking the frame loop; xdg-open exits as soon as the browser has it.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
#endif
}

}  // namespace host
