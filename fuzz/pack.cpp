// A story pack as anyone may hand it over: any file is opened or refused with one line, never a
// crash, a hang or a write. Inputs whose first byte is odd are first sealed again (their content
// hash recomputed, as a hostile author would), so mutations reach the checks behind the hash.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Expect.h"
#include "database/Sqlite.h"
#include "database/StoryPack.h"
#include "host/Log.h"
#include "story/PackRules.h"

namespace {

const std::string& PackPath() {
    static const std::string path = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "keelstone-fuzz-pack-XXXXXX").string();
        if (!mkdtemp(dir.data())) std::abort();
        host::Log::SetEchoToStderr(false);
        UseStoryPackRules();
        return dir + "/story.keelstone";
    }();
    return path;
}

void Reseal(const std::string& path) {
    try {
        DataBank::Connection db(path);
        db.Prepare("UPDATE PackManifest SET Value = ? WHERE Key = 'content_hash'")
            .BindAll(database::PackContentHash(db))
            .Run();
    } catch (const std::exception&) {
    }
    DataBank::RemoveSideFiles(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string& path = PackPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    }
    if (data[0] & 1) Reseal(path);
    const auto stamp = std::filesystem::last_write_time(path);
    const auto bytes = std::filesystem::file_size(path);

    const database::PackOpening opening = database::OpenStoryPack(path);
    Expect(opening.ok == opening.reason.empty(), "a pack is opened, or refused with a reason");
    Expect(opening.reason.find('\n') == std::string::npos, "the reason is one line");
    if (opening.ok) {
        Expect(opening.lives >= 1 && opening.lives <= 6, "an opened pack holds one to six lives");
        database::PackPictureBytes(path, "pic.svg");
    }
    Expect(std::filesystem::last_write_time(path) == stamp && std::filesystem::file_size(path) == bytes,
           "opening a pack leaves it as it was");
    for (const char* side : {"-journal", "-wal", "-shm"})
        Expect(!std::filesystem::exists(path + side), "opening a pack writes nothing beside it");
    return 0;
}
