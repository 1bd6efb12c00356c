/*
 * Finds story packs, opens them as books for the start page, and tells whether a saved game's pack
 * still allows it to go on. FindPacks gathers and orders the paths, then passes them to OpenBook,
 * which keeps a refused pack as a book without lives so that its reason can be shown.
 * StoredPackProblem works from the other side: it takes the origin stored in the working database
 * and compares it with the file as it is now.
 */
#include "start/StoryShelf.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "host/Language.h"
#include "host/Log.h"
#include "host/Storage.h"
#include "host/Translate.h"
#include "start/StartingModule.h"

namespace fs = std::filesystem;

std::string StoryBook::Refusal() const {
    return opening.ok ? std::string() : StoryShelf::RefusalLine(opening.reason);
}

const DataBank::PackGame::Life* StoryBook::FindLife(int id) const {
    // The first match wins. A life whose ID is not a number yields an empty optional, which equals
    // no int, so it is passed over.
    for (const auto& life : lives)
        if (StartingModule::ProfileId(life.profile) == id) return &life;
    return nullptr;
}

namespace StoryShelf {

std::string StoriesFolder() { return host::Storage::DataPath() + "/stories"; }

std::string RefusalLine(const std::string& reason) {
    return host::FillIn(_("This story could not be opened: {reason}"), {{"reason", reason}});
}

StoryBook OpenBook(const std::string& path) {
    StoryBook book;
    book.path = path;
    book.opening = database::OpenStoryPack(path);
    // Lives are read only from a pack that opened.
    if (book.opening.ok) {
        book.lives = DataBank::PackGame::ReadLives(path);
        host::Log::Info("Story pack " + path + ": “" + book.opening.manifest.title + "”, " +
                        std::to_string(book.lives.size()) + " lives");
    } else {
        host::Log::Error(path + ": " + book.Refusal());
    }
    return book;
}

std::vector<StoryBook> FindPacks() {
    std::vector<std::string> paths;
    std::error_code ec;
    // With the error code, a missing stories folder gives an empty range instead of an exception,
    // leaving just the --story pack, if any.
    for (const auto& entry : fs::directory_iterator(StoriesFolder(), ec)) {
        if (entry.path().extension() != ".keelstone") continue;
        // The saved game remembers where its pack was, wherever the game is started from next.
        paths.push_back(fs::absolute(entry.path(), ec).lexically_normal().string());
    }
    // Directory order is unspecified; sorting keeps book numbers steady between runs.
    std::sort(paths.begin(), paths.end());
    if (!storyFile.empty()) {
        // Named on the command line and found in the folder too: one book, the first.
        const auto same = [](const std::string& p) {
            std::error_code e;
            return fs::equivalent(p, storyFile, e);
        };
        // Done after the sort so the named pack stays in front: b named beside a, b and c gives b,
        // a, c.
        paths.erase(std::remove_if(paths.begin(), paths.end(), same), paths.end());
        paths.insert(paths.begin(), storyFile);
    }
    std::vector<StoryBook> books;
    for (const std::string& path : paths) books.push_back(OpenBook(path));
    return books;
}

std::optional<DataBank::PackGame::Origin> StoredPack() {
    return DataBank::PackGame::StoredOrigin(StartingModule::WorkingDatabasePath());
}

std::string StoredPackProblem() {
    const std::optional<DataBank::PackGame::Origin> origin = StoredPack();
    if (!origin) return "";
    const std::string title =
        origin->title.empty() ? _("The story") : host::FillIn(_("“{title}”"), {{"title", origin->title}});
    std::error_code ec;
    // A path that cannot be examined counts as gone too, since the error overload then returns
    // false.
    if (!fs::is_regular_file(origin->path, ec))
        return host::FillIn(_("This story is no longer here. {title} was read from {path}; put it back "
                              "there to go on, or begin a new game."),
                            {{"title", title}, {"path", origin->path}});
    const database::PackOpening opening = database::OpenStoryPack(origin->path);
    // The hash decides, not the title: an edited pack under the same name is turned down, and so
    // is one that no longer opens.
    if (!opening.ok || opening.manifest.contentHash != origin->contentHash)
        return host::FillIn(_("This story has changed since you began. {title} is no longer the story this "
                              "game was played from, so it cannot go on; begin a new game to play it as "
                              "it is now."),
                            {{"title", title}});
    return "";
}

}  // namespace StoryShelf
