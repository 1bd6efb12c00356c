#pragma once
// The page around the browser build: its storage and its frame callback.
#ifdef __EMSCRIPTEN__
#include <functional>
#include <string>

namespace host::WebPage {

// Why the browser refused to keep the data folder (private mode, no IndexedDB); empty when the
// saves live in IndexedDB.
std::string StorageRefusal();
// Starts writing the files changed since the last write-back into IndexedDB, unless one is under
// way; a step is durable once the write-back after it has ended. The last write-back's error, or
// empty.
std::string SyncStorage();
// Runs `frame` at each of the browser's display frames until it returns false. Never returns.
[[noreturn]] void RunFrames(std::function<bool()> frame);
// Ends the program with `code` once the last write-back has been started.
[[noreturn]] void Exit(int code);

}  // namespace host::WebPage
#endif
