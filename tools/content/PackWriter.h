#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "Story.h"
#include "StringsExport.h"

namespace content {

// What pack.yaml says about a story folder: the manifest's words.
struct PackInfo {
    std::string title, author, version, language;
};

// Reads DIR/pack.yaml, reporting each problem at its place; none when the file is missing or wrong.
std::optional<PackInfo> ReadPackInfo(const std::string& dir, Diagnostics& diagnostics);

// The reasons a checked story cannot be a pack (more than six lives, a number beyond 6, a picture
// too large), reported as problems of the folder.
void CheckPackable(const Story& story, Diagnostics& diagnostics);

// Writes the pack to `output` through a temporary file that is opened as the game opens a pack
// before it takes the name; throws with the reason when it cannot. Call after AssignIds.
void WritePack(const Story& story, const PackInfo& info, const std::string& toolVersion,
               const std::string& output, const std::vector<TranslationRow>& translations = {});

}  // namespace content
