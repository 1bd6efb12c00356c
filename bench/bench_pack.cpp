// Opening a story pack as the game opens one: every check, the content hash over every row, and
// the story's rules. The shipped six lives made into a pack, and the same pack grown to the 48 MB
// of pictures a pack may hold.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "database/Sqlite.h"
#include "database/StoryPack.h"
#include "story/PackRules.h"

namespace {

namespace fs = std::filesystem;

std::string g_dir;

// The shipped database with the pack's tables, `pictureBytes` of pictures and a matching manifest.
std::string MakePack(const std::string& name, int pictures, int pictureBytes) {
    const std::string path = g_dir + "/" + name + ".keelstone";
    fs::copy_file(KEELSTONE_BENCH_ASSETS_DIR "/Keelstone_db_v1.db", path,
                  fs::copy_options::overwrite_existing);
    DataBank::Connection db(path);
    db.Exec(database::kPackTablesSql);
    auto picture = db.Prepare("INSERT INTO PackPicture VALUES (?, randomblob(?))");
    for (int i = 0; i < pictures; ++i) {
        picture.BindAll("picture_" + std::to_string(i) + ".png", pictureBytes).Run();
        picture.Reset();
    }
    auto manifest = db.Prepare("INSERT INTO PackManifest VALUES (?, ?)");
    for (auto [key, value] : {std::pair<std::string, std::string>{"format", "1"},
                              {"title", "The Six"},
                              {"author", "Keelstone"},
                              {"version", "1"},
                              {"language", "en"},
                              {"tool_version", "0"}}) {
        manifest.BindAll(key, value).Run();
        manifest.Reset();
    }
    manifest.BindAll("content_hash", database::PackContentHash(db)).Run();
    return path;
}

void Open(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        database::PackOpening opening = database::OpenStoryPack(path);
        if (!opening.ok) state.SkipWithError(opening.reason.c_str());
        benchmark::DoNotOptimize(opening);
    }
    state.counters["MB"] = double(fs::file_size(path)) / (1 << 20);
}

void BM_OpenTheSixLives(benchmark::State& state) {
    static const std::string path = MakePack("six", 0, 0);
    Open(state, path);
}
BENCHMARK(BM_OpenTheSixLives)->Unit(benchmark::kMillisecond);

void BM_OpenWith48MBOfPictures(benchmark::State& state) {
    static const std::string path = MakePack("pictures", 12, 4 << 20);
    Open(state, path);
}
BENCHMARK(BM_OpenWith48MBOfPictures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::string dir = (fs::temp_directory_path() / "keelstone-bench-pack-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    g_dir = dir;
    UseStoryPackRules();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fs::remove_all(g_dir);
    return 0;
}
