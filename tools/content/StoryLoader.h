#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "Story.h"

namespace content {

struct SourceFile {
    std::string path;  // as shown in messages
    std::string text;
};

// Everything a story folder holds, members.yaml and profiles/*.yaml, and the names of the news
// pictures there are.
struct SourceSet {
    SourceFile members;
    bool hasMembers = false;
    std::string membersPath;           // where members.yaml is looked for, as shown in messages
    std::vector<SourceFile> profiles;  // in file name order
    std::set<std::string> pictures;    // <picturesDir>/<name>.svg or .png, by name
    std::vector<PngPicture> pngs;      // the .png ones among them
    std::string picturesDir;           // as shown in messages
};

// A PNG file's width and height from its header; none when the bytes are not a PNG.
std::optional<std::pair<int, int>> PngSize(const std::vector<uint8_t>& bytes);

// Reads a story folder and a pictures folder from disk. A missing story folder is reported.
SourceSet ReadSourceFolder(const std::string& dir, const std::string& picturesDir, Diagnostics& diagnostics);

// The checks and everything after them run on this: the story loaded and checked.
struct CompiledStory {
    Story story;
    Diagnostics diagnostics;
};
CompiledStory Compile(const SourceSet& sources);

// Parses the sources into the story model, reporting every problem of form: YAML syntax,
// unknown or repeated fields, missing fields, wrong kinds of value and malformed numbers.
// What refers to what is checked afterwards (StoryChecker).
Story LoadStory(const SourceSet& sources, Diagnostics& diagnostics);

}  // namespace content
