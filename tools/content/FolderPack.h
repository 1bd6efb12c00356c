#pragma once
#include <string>
#include <vector>

#include "Diagnostics.h"

namespace content {

// A story folder (members.yaml, profiles/, pack.yaml, pictures/) built into the pack `output`, as
// `keelstone-content pack DIR --pictures DIR/pictures -o output` would write it. Returns the
// errors, in file, line and column order; the pack is written only when there are none.
std::vector<Diagnostic> BuildFolderPack(const std::string& dir, const std::string& output,
                                        const std::string& toolVersion);

}  // namespace content
