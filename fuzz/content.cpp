// The story compiler's loading and checking: whatever the sources hold, every problem comes back
// as a diagnostic with a place; nothing escapes Compile. The input is members.yaml, then each
// profile after a line "#=====".
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

#include "Expect.h"
#include "StoryLoader.h"

namespace {

// Filled once by LLVMFuzzerInitialize before the first input and copied into each SourceSet
// afterwards, so inputs don't pay for reading the folder again.
std::set<std::string> g_pictures;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Names are kept without folder or extension, so "a.png" is stored as "a". A missing folder
    // throws here, before any input runs.
    for (const auto& entry : std::filesystem::directory_iterator(KEELSTONE_SOURCE_DIR "/assets/news_pic"))
        g_pictures.insert(entry.path().stem().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string marker = "\n#=====\n";
    content::SourceSet sources;
    sources.membersPath = "members.yaml";
    sources.picturesDir = "news_pic";
    sources.pictures = g_pictures;
    size_t at = input.find(marker);
    // With no marker, at is npos and the whole input becomes members.yaml, leaving the profile
    // list empty.
    sources.members = {"members.yaml", input.substr(0, at)};
    sources.hasMembers = true;
    while (at != std::string::npos) {
        const size_t start = at + marker.size();
        // The search resumes after the marker's closing newline, so two marker lines in a row
        // count as one marker, and the second becomes text of the profile.
        at = input.find(marker, start);
        const std::string name = "profiles/p" + std::to_string(sources.profiles.size()) + ".yaml";
        sources.profiles.push_back({name, input.substr(start, at == std::string::npos ? at : at - start)});
    }
    try {
        // Expect aborts rather than throws, so a failed promise inside this block never reaches
        // the catch below.
        content::CompiledStory compiled = content::Compile(sources);
        for (const content::Diagnostic& d : compiled.diagnostics.All())
            Expect(!d.loc.file.empty() && !d.message.empty(),
                   "every problem names its file and says what it is");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz: Compile threw: %s\n", e.what());
        Expect(false, "Compile reports problems instead of throwing");
    }
    return 0;
}
