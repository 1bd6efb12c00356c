/*
 * Reads and checks a folder's pack.yaml, checks that the story fits a pack, and writes the pack.
 * The two checks only report into the caller's diagnostics, while writing throws. A pack starts as
 * the plain content database on disk, which is then reopened to add pictures, a content hash and
 * the manifest. All of this happens in a ".part" file, which is renamed to the output only after
 * it has opened as a story pack.
 */
#include "PackWriter.h"

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>

#include "DatabaseBuilder.h"
#include "database/Sqlite.h"
#include "database/StoryPack.h"
#include "story/PackRules.h"

namespace fs = std::filesystem;

namespace content {

namespace {

SourceLoc At(const std::string& file, const YAML::Node& node) {
    const YAML::Mark mark = node.Mark();
    return {file, mark.line + 1, mark.column + 1};
}

// Refuses control bytes, so tabs as well as line breaks. The bytes are read as unsigned because
// UTF-8 bytes from 0x80 up could otherwise be negative and fail the test.
bool OneLine(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20) return false;
    return true;
}

}  // namespace

std::optional<PackInfo> ReadPackInfo(const std::string& dir, Diagnostics& d) {
    const std::string file = (fs::path(dir) / "pack.yaml").string();
    if (!fs::exists(file)) {
        d.Error({file, 0, 0},
                "a pack needs pack.yaml beside members.yaml, with title, author, version and language");
        return std::nullopt;
    }
    YAML::Node root;
    try {
        // A file that exists but cannot be opened also ends in the catch below, since
        // YAML::BadFile is a YAML::Exception.
        root = YAML::LoadFile(file);
    } catch (const YAML::Exception& e) {
        d.Error({file, e.mark.line + 1, e.mark.column + 1}, "pack.yaml does not read as YAML: " + e.msg);
        return std::nullopt;
    }
    // An empty file loads as a null node, not a map, and is refused here too.
    if (!root.IsMap()) {
        d.Error({file, 1, 1}, "pack.yaml holds the fields title, author, version and language");
        return std::nullopt;
    }
    PackInfo info;
    const std::pair<const char*, std::string*> fields[] = {{"title", &info.title},
                                                           {"author", &info.author},
                                                           {"version", &info.version},
                                                           {"language", &info.language}};
    // The caller's diagnostics may already hold errors from compiling the story, so success is
    // judged by whether the count grew, not by HasErrors.
    const int before = d.ErrorCount();
    for (const auto& entry : root) {
        const std::string key = entry.first.Scalar();
        bool known = false;
        for (const auto& [name, value] : fields) {
            if (key != name) continue;
            known = true;
            // A value is copied only when it passes both tests, so a refused field stays empty in
            // `info`. The limit counts bytes: 150 two-byte letters make 300 and are too long.
            if (!entry.second.IsScalar() || entry.second.Scalar().empty())
                d.Error(At(file, entry.second), std::string("'") + name + "' is a text, and not empty");
            else if (!OneLine(entry.second.Scalar()) || entry.second.Scalar().size() > 200)
                d.Error(At(file, entry.second),
                        std::string("'") + name + "' is one line of at most 200 bytes");
            else
                *value = entry.second.Scalar();
        }
        if (!known)
            d.Error(
                At(file, entry.first),
                "unknown field '" + key + "' in pack.yaml (its fields: title, author, version, language)");
    }
    // Only absent keys are reported here; a key with a bad value already has its error from the
    // loop above.
    for (const auto& [name, value] : fields)
        if (!root[name]) d.Error({file, 1, 1}, std::string("pack.yaml has no '") + name + "'");
    // Two or three letters, then any number of hyphened parts of 2 to 8 letters or digits:
    // "es-419" matches, "e" and "en_US" do not.
    static const std::regex kLanguage("[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*");
    // An empty language means it was missing or refused, which is already reported.
    if (!info.language.empty() && !std::regex_match(info.language, kLanguage))
        d.Error(At(file, root["language"]),
                "'" + info.language + "' is not a language tag: write one such as en, es or es-US");
    if (d.ErrorCount() > before) return std::nullopt;
    return info;
}

void CheckPackable(const Story& story, Diagnostics& d) {
    const std::string folder = story.membersFile.empty() ? "the story folder" : story.membersFile;
    if (story.profiles.size() > size_t(database::PackLimits::kLives))
        d.Error({folder, 0, 0}, "a pack holds at most six lives; this folder has " +
                                    std::to_string(story.profiles.size()) + ": make two packs");
    // The count alone is not enough: three lives numbered 1, 2 and 9 pass the test above, but 9 is
    // refused here, at the place the number was written.
    for (const Profile& p : story.profiles)
        if (p.number < 1 || p.number > database::PackLimits::kLives)
            d.Error(p.numberLoc,
                    "in a pack, lives are numbered 1 to 6; this one is " + std::to_string(p.number));
}

namespace {

// The picture files the stories name, by their names in the pack.
std::vector<std::pair<std::string, fs::path>> PicturesNamed(const Story& story) {
    // A picture used by several nodes is stored once, and the set's sorted order keeps the rows in
    // the same order for the same story.
    std::set<std::string> names;
    for (const Profile& p : story.profiles)
        for (const Situation& s : p.situations)
            for (const Node& n : s.nodes)
                if (!n.picture.text.empty()) names.insert(n.picture.text);
    std::vector<std::pair<std::string, fs::path>> files;
    for (const std::string& name : names)
        for (const char* ext : {".png", ".svg"}) {
            // A name with both a .png and a .svg file gives two entries, told apart by their
            // extension.
            fs::path file = fs::path(story.picturesDir) / (name + ext);
            if (fs::is_regular_file(file)) files.emplace_back(name + ext, file);
        }
    return files;
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The compiled database with the pack's tables and rows added, written to `file`.
void WritePackFile(const Story& story, const PackInfo& info, const std::string& toolVersion,
                   const std::string& file, const std::vector<TranslationRow>& translations) {
    {
        // The stream lives only in this block, so the file is closed before the connection below
        // opens it.
        const std::vector<uint8_t> content = BuildDatabase(story, translations);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
        // A failed write leaves the stream in a failed state and flush pushes out what is still
        // buffered, so this one test covers both.
        if (!out.flush()) throw std::runtime_error("cannot write " + file);
    }
    DataBank::Connection db(file);
    db.Exec(database::kPackTablesSql);
    auto picture = db.Prepare("INSERT INTO PackPicture (Name, Data) VALUES (?, ?)");
    for (const auto& [name, source] : PicturesNamed(story)) {
        std::vector<uint8_t> bytes = ReadBytes(source);
        // The throw leaves a half-built file behind, which WritePack removes.
        if (bytes.size() > database::PackLimits::kPictureBytes)
            throw std::runtime_error(source.string() +
                                     " is larger than 4 MB, the most a pack takes for one picture");
        picture.Bind(1, name).BindBlob(2, bytes.data(), bytes.size()).Run();
        // The one prepared statement serves every picture, so it is reset before the next is
        // bound.
        picture.Reset();
    }
    // Taken once the pictures are in and before any manifest row exists, because the hash is
    // itself one of those rows.
    const std::string hash = database::PackContentHash(db);
    auto manifest = db.Prepare("INSERT INTO PackManifest (Key, Value) VALUES (?, ?)");
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"format", "1"},
                                                          {"title", info.title},
                                                          {"author", info.author},
                                                          {"version", info.version},
                                                          {"language", info.language},
                                                          {"content_hash", hash},
                                                          {"tool_version", toolVersion}}) {
        manifest.BindAll(key, value).Run();
        manifest.Reset();
    }
    // Small pages keep a small story small to send.
    db.Exec("PRAGMA page_size = 512; VACUUM");
}

}  // namespace

void WritePack(const Story& story, const PackInfo& info, const std::string& toolVersion,
               const std::string& output, const std::vector<TranslationRow>& translations) {
    // Written beside its name and checked as the game will check it before it takes the name, so a
    // pack that is written is one the game opens.
    const std::string part = output + ".part";
    std::error_code ec;
    try {
        WritePackFile(story, info, toolVersion, part, translations);
    } catch (...) {
        // The overload with an error code does not throw, so a failed clean-up cannot replace the
        // exception passed on below.
        fs::remove(part, ec);
        throw;
    }
    UseStoryPackRules();
    const database::PackOpening opening = database::OpenStoryPack(part);
    if (!opening.ok) {
        fs::remove(part, ec);
        throw std::runtime_error("the game would refuse this pack: " + opening.reason);
    }
    // The part file lies in the same folder as the output, so this is a plain rename that replaces
    // an older pack. Until here a failure leaves that older pack as it was.
    fs::rename(part, output, ec);
    if (ec) {
        fs::remove(part, ec);
        throw std::runtime_error("cannot write " + output + ": " + ec.message());
    }
}

}  // namespace content
