#include "host/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

// clang-format off
EM_JS(void, keelstone_storage_refusal, (char* out, int size), {
    stringToUTF8(Module.keelstoneStorage.refused, out, size);
});
EM_JS(void, keelstone_storage_sync, (int everything, char* out, int size), {
    var storage = Module.keelstoneStorage;
    if (everything) storage.logDue = storage.dirty = true;
    storage.sync();
    stringToUTF8(Module.keelstoneStorage.failed, out, size);
});
// clang-format on

std::string Take(void (*read)(char*, int)) {
    char text[256] = "";
    read(text, sizeof text);
    return text;
}

// Starts a write-back (with `everything`, the log as well); the last one's error, or empty.
std::string StartSync(bool everything) {
    char text[256] = "";
    keelstone_storage_sync(everything ? 1 : 0, text, sizeof text);
    return text;
}

extern "C" void keelstone_page_helpers();

std::function<bool()>& Frame() {
    static std::function<bool()> frame;
    return frame;
}

void OneFrame() {
    if (!Frame()()) emscripten_cancel_main_loop();
}

}  // namespace

namespace host::WebPage {

std::string StorageRefusal() { return Take(keelstone_storage_refusal); }

std::string SyncStorage() { return StartSync(false); }

void RunFrames(std::function<bool()> frame) {
    keelstone_page_helpers();
    Frame() = std::move(frame);
    emscripten_set_main_loop(OneFrame, 0, 1);
    std::abort();  // not reached: the browser calls the frames from here on
}

void Exit(int code) {
    StartSync(true);  // the log too, which a step's write-back leaves for later
    emscripten_force_exit(code);
}

}  // namespace host::WebPage
#endif
