// keelstone-content: checks, builds, analyses and draws the story sources.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "DatabaseBuilder.h"
#include "GraphWriter.h"
#include "PackWriter.h"
#include "StoryAnalyzer.h"
#include "StoryLoader.h"
#include "StringsExport.h"
#include "host/Storage.h"

namespace {

using namespace content;

// How problems are told: as JSON lines on standard output, and whether warnings fail the run.
struct Reporting {
    // Set by the check command alone. The --json of analyze has a variable of its own in main, as
    // it shapes the result and not the problems.
    bool json = false;
    // Offered by check and pack; for the other commands it stays false and warnings do not stop
    // them.
    bool werror = false;
} g_reporting;

// Plain messages go to standard error, so the output of analyze and graph can be piped without
// problems mixed into it.
void Print(const Diagnostics& diagnostics) {
    for (const Diagnostic& d : diagnostics.Sorted())
        if (g_reporting.json)
            std::cout << Diagnostics::Json(d) << "\n";
        else
            std::cerr << Diagnostics::Format(d) << "\n";
}

std::string DefaultPictures(const std::string& dir) {
    // A story folder of its own keeps its pictures inside it.
    if (std::filesystem::is_directory(std::filesystem::path(dir) / "pictures"))
        return (std::filesystem::path(dir) / "pictures").string();
    // Worked out from the path's text without asking the disk: "data/story" becomes
    // "data/story/../assets/news_pic" and then "data/assets/news_pic".
    return (std::filesystem::path(dir) / ".." / "assets" / "news_pic").lexically_normal().string();
}

// Loads and checks the story and its translations; prints the problems. None when there are errors.
std::optional<CompiledStory> LoadChecked(const std::string& dir, std::string pictures, bool summary,
                                         bool packing, std::vector<TranslationRow>& translations) {
    // Empty means that --pictures was not given.
    if (pictures.empty()) pictures = DefaultPictures(dir);
    Diagnostics reading;
    SourceSet sources = ReadSourceFolder(dir, pictures, reading);
    // Without readable sources there is nothing worth compiling, so the later checks are skipped
    // instead of piling up errors that follow from this one.
    if (reading.HasErrors()) {
        Print(reading);
        return std::nullopt;
    }
    CompiledStory compiled = Compile(sources);
    // Catalogues are compared with the story's lines, which mean little while the story itself has
    // errors. In that case translations is left as the caller passed it.
    if (!compiled.diagnostics.HasErrors()) {
        Diagnostics catalogues;
        translations = ReadTranslations(compiled.story, TranslationsFolder(dir), catalogues);
        // Copied over one by one, so that the story's and the catalogues' problems are sorted,
        // counted and judged together below.
        for (const Diagnostic& d : catalogues.All())
            d.severity == Severity::Error ? compiled.diagnostics.Error(d.loc, d.message)
                                          : compiled.diagnostics.Warning(d.loc, d.message);
    }
    // A folder holding pack.yaml is held to the rules of a pack under every command, so check
    // already tells what would stop pack. The pack command asks for it even when the file is
    // absent. The info read is dropped here, as only its problems matter.
    if (packing || std::filesystem::exists(std::filesystem::path(dir) / "pack.yaml")) {
        ReadPackInfo(dir, compiled.diagnostics);
        CheckPackable(compiled.story, compiled.diagnostics);
    }
    // Must come before the returns below, or a run that fails would not say why.
    Print(compiled.diagnostics);
    if (summary || compiled.diagnostics.HasErrors())
        std::cerr << dir << ": " << compiled.story.profiles.size() << " profiles, "
                  << compiled.diagnostics.ErrorCount() << " errors, " << compiled.diagnostics.WarningCount()
                  << " warnings\n";
    if (compiled.diagnostics.HasErrors()) return std::nullopt;
    // Comes after the count of the catalogues' warnings is in, so under --werror one untranslated
    // line is enough to fail.
    if (g_reporting.werror && compiled.diagnostics.WarningCount() > 0) return std::nullopt;
    return compiled;
}

// Null after telling the user, so callers just stop. The pointer leads into the story, which must
// outlive it.
const Profile* ChosenProfile(const Story& story, const std::string& id) {
    const Profile* p = FindProfile(story, id);
    if (!p) std::cerr << "no profile '" << id << "' (give its file name without .yaml, or its number)\n";
    return p;
}

// Writes the catalogue of `language` to `output`, keeping the work of the catalogue already there.
void ExportStrings(const Story& story, const std::string& language, const std::string& profileId,
                   const std::string& output) {
    Catalogue catalogue = ExportCatalogue(story, language, profileId);
    if (std::filesystem::exists(output)) {
        Diagnostics reading;
        Catalogue old = ReadPo(host::Storage::ReadAllText(output), output, reading);
        Print(reading);
        // Thrown before anything is written, so a catalogue with a syntax slip keeps its
        // translations on disk. main prints the message and exits with 1.
        if (reading.HasErrors()) throw std::runtime_error(output + " cannot be read; it is left as it is");
        catalogue = Merge(std::move(catalogue), old);
    }
    host::Storage::WriteAllText(output, WritePo(catalogue));
    size_t done = 0;
    // Adds 1 for each entry that is finished. Obsolete and fuzzy entries still count in the total:
    // of ten entries with one obsolete, two other fuzzy and three more empty, it prints "10
    // entries, 4 translated".
    for (const PoEntry& e : catalogue.entries) done += !e.obsolete && !e.fuzzy && !e.translation.empty();
    std::cout << "wrote " << output << " (" << catalogue.entries.size() << " entries, " << done
              << " translated)\n";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"keelstone-content: check, build, analyse and draw Keelstone's story sources"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("keelstone-content ") + KEELSTONE_VERSION,
                         "Print the version and exit");
    // Shared by the subcommands, which is possible because exactly one of them runs. An option
    // left out leaves its string empty, and the code below tests for that.
    std::string dir, pictures, output, profileId;
    bool json = false;
    size_t samples = 0;

    // Every command that reads the story takes its folder and pictures through this, so they are
    // spelled the same everywhere.
    auto addDir = [&](CLI::App* command) {
        command->add_option("DIR", dir, "the story folder (members.yaml and profiles/)")->required();
        command->add_option("--pictures", pictures,
                            "folder of the news pictures (default: DIR/../assets/news_pic)");
    };
    CLI::App* check =
        app.add_subcommand("check", "print every problem as file:line:column; exit 1 on errors");
    addDir(check);
    check->add_flag("--json", g_reporting.json, "one JSON object per problem, on standard output");
    check->add_flag("--werror", g_reporting.werror, "warnings fail the check too");
    CLI::App* build = app.add_subcommand("build", "write the shipped database, once the sources pass check");
    addDir(build);
    build->add_option("-o,--output", output, "the database file to write")->required();
    CLI::App* pack = app.add_subcommand("pack", "write one story pack file from a folder with pack.yaml");
    addDir(pack);
    pack->add_option("-o,--output", output, "the pack to write, NAME.keelstone")->required();
    pack->add_flag("--werror", g_reporting.werror, "warnings stop the pack too");
    CLI::App* analyze =
        app.add_subcommand("analyze", "per profile: size, paths, final balances, endings, swings");
    addDir(analyze);
    analyze->add_flag("--json", json, "write JSON instead of text");
    analyze->add_option("--profile", profileId, "only this profile");
    analyze->add_option("--sample", samples,
                        "estimate from N random playthroughs instead of weighing every one exactly");
    CLI::App* graph = app.add_subcommand("graph", "write a Graphviz DOT picture of one profile");
    addDir(graph);
    graph->add_option("--profile", profileId, "the profile: file name without .yaml, or its number")
        ->required();
    graph->add_option("-o,--output", output, "write to this file instead of standard output");

    CLI::App* strings =
        app.add_subcommand("strings", "the story's lines as gettext catalogues for translators");
    // "strings" alone is refused by the parser, so below it is enough to ask whether export was
    // given.
    strings->require_subcommand(1);
    CLI::App* exportStrings =
        strings->add_subcommand("export",
                                "write a .po catalogue of every line a player reads, keeping the "
                                "translations of the catalogue already there");
    addDir(exportStrings);
    std::string language;
    exportStrings->add_option("--lang", language, "the language of the translation, as es or pt-BR")
        ->required();
    exportStrings->add_option("--profile", profileId,
                              "only this profile (file name without .yaml, or number)");
    exportStrings->add_option(
        "-o,--output", output,
        "the catalogue to write (default: DIR/translations/LANG/PROFILE.po, or story.po)");

    // Returns from main on a wrong command line, and also for --help and --version, so nothing
    // below runs then.
    CLI11_PARSE(app, argc, argv);

    try {
        std::vector<TranslationRow> translations;
        // Every command starts from a checked story, so none of them writes a result from sources
        // with errors. The flags ask for the closing count under check and for the pack's rules
        // under pack.
        auto compiled = LoadChecked(dir, pictures, check->parsed(), pack->parsed(), translations);
        if (!compiled) return 1;
        Story& story = compiled->story;
        // The problems are already printed and a failing story has returned 1 above, so nothing is
        // left to do.
        if (check->parsed()) return 0;
        if (exportStrings->parsed()) {
            // Tested before the export, as an unknown profile would otherwise give a catalogue
            // without entries.
            if (!profileId.empty() && !ChosenProfile(story, profileId)) return 1;
            if (output.empty()) {
                // The file is named after the profile's id even when its number was given, and
                // lies where ReadTranslations looks: --lang es gives DIR/translations/es/story.po
                // without a profile. Folders are created just for this default path, not for one
                // given with -o.
                const Profile* p = profileId.empty() ? nullptr : FindProfile(story, profileId);
                std::filesystem::path folder = std::filesystem::path(TranslationsFolder(dir)) / language;
                std::filesystem::create_directories(folder);
                output = (folder / ((p ? p->id : std::string("story")) + ".po")).string();
            }
            ExportStrings(story, language, profileId, output);
            return 0;
        }

        if (build->parsed()) {
            // Has to come before the database is built, since the translation keys of the News
            // rows are made from these ids.
            AssignIds(story);
            // The whole database is made in memory first, so a failure while building leaves an
            // existing output file untouched.
            std::vector<uint8_t> bytes = BuildDatabase(story, translations);
            host::Storage::WriteAllBytes(output, bytes);
            std::cout << "wrote " << output << " (" << bytes.size() << " bytes, " << story.profiles.size()
                      << " profiles)\n";
            return 0;
        }
        if (pack->parsed()) {
            Diagnostics told;  // LoadChecked has told them already
            // Read again for the info itself, which LoadChecked does not hand back.
            std::optional<PackInfo> info = ReadPackInfo(dir, told);
            AssignIds(story);
            WritePack(story, *info, KEELSTONE_VERSION, output, translations);
            std::cout << "wrote " << output << " (" << story.profiles.size() << " lives)\n";
            return 0;
        }
        if (analyze->parsed()) {
            std::vector<ProfileAnalysis> analyses;
            for (const Profile& p : story.profiles)
                if (profileId.empty() || &p == FindProfile(story, profileId))
                    analyses.push_back(AnalyzeProfile(story, p, {kMaxSearchStates, samples}));
            // No analysis although a profile was asked for means that the id is unknown;
            // ChosenProfile is called for its message and gives exit code 1.
            if (analyses.empty() && !profileId.empty()) return ChosenProfile(story, profileId) ? 0 : 1;
            if (json)
                std::cout << AnalysisJson(analyses);
            else
                for (size_t i = 0; i < analyses.size(); ++i)
                    std::cout << (i ? "\n" : "") << FormatAnalysis(analyses[i]);
            return 0;
        }
        if (graph->parsed()) {
            const Profile* p = ChosenProfile(story, profileId);
            if (!p) return 1;
            std::string dot = ProfileGraph(story, *p);
            if (output.empty())
                std::cout << dot;
            else
                host::Storage::WriteAllText(output, dot);
            return 0;
        }
    } catch (const std::exception& e) {
        // Failures of reading or writing that are thrown end here as one line on standard error,
        // with the same exit code as a story with errors.
        std::cerr << "keelstone-content: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
