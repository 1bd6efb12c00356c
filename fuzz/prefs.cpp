// prefs.json as a player, a crash or a disk may leave it: any file is read or set aside and
// rebuilt, never a crash; values read survive a write and a restart.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Expect.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Storage.h"

namespace {

const std::string& DataDir() {
    static const std::string dir = [] {
        std::string path = (std::filesystem::temp_directory_path() / "keelstone-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(path.data())) std::abort();
        host::Log::SetEchoToStderr(false);
        host::Storage::SetDataPath(path);
        return path;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = DataDir() + "/prefs.json";
    std::filesystem::remove(path + ".broken");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    host::Prefs::Reload();
    const int profile = host::Prefs::GetInt("Profile", -7);
    if (std::filesystem::exists(path + ".broken"))
        Expect(profile == -7, "set-aside preferences read as none");
    host::Prefs::SetInt("Ended", 1);
    host::Prefs::Reload();
    Expect(host::Prefs::GetInt("Profile", -7) == profile, "a value read survives a write and a restart");
    Expect(host::Prefs::GetInt("Ended") == 1, "a value written reads back");
    return 0;
}
