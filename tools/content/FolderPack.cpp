/*
 * Takes a story folder through reading, compiling, checking, numbering and writing. Reading, the
 * checks and the translations each return early with their errors, so nothing is numbered or
 * written for a story that failed. An exception thrown while writing comes back as an error on the
 * output path.
 */
#include "FolderPack.h"

#include <exception>
#include <filesystem>

#include "DatabaseBuilder.h"
#include "PackWriter.h"
#include "StoryLoader.h"
#include "StringsExport.h"

namespace content {

std::vector<Diagnostic> BuildFolderPack(const std::string& dir, const std::string& output,
                                        const std::string& toolVersion) {
    auto errors = [](const Diagnostics& d) {
        std::vector<Diagnostic> out;
        for (const Diagnostic& item : d.Sorted())
            if (item.severity == Severity::Error) out.push_back(item);
        return out;
    };
    Diagnostics reading;
    SourceSet sources = ReadSourceFolder(dir, (std::filesystem::path(dir) / "pictures").string(), reading);
    if (reading.HasErrors()) return errors(reading);
    CompiledStory compiled = Compile(sources);
    // Both checks report into the compiler's own diagnostics, so one run shows the errors of the
    // story and of pack.yaml together.
    std::optional<PackInfo> info = ReadPackInfo(dir, compiled.diagnostics);
    CheckPackable(compiled.story, compiled.diagnostics);
    if (compiled.diagnostics.HasErrors() || !info) return errors(compiled.diagnostics);
    Diagnostics catalogues;
    const std::vector<TranslationRow> translations =
        ReadTranslations(compiled.story, TranslationsFolder(dir), catalogues);
    if (catalogues.HasErrors()) return errors(catalogues);
    // WritePack builds the database from these ids, so they must be set first.
    AssignIds(compiled.story);
    try {
        WritePack(compiled.story, *info, toolVersion, output, translations);
    } catch (const std::exception& e) {
        return {Diagnostic{{output, 0, 0}, Severity::Error, e.what(), {}}};
    }
    return {};
}

}  // namespace content
