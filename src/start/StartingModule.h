#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/ProfileEntity.h"
#include "database/Sqlite.h"
#include "host/Component.h"
#include "host/Instance.h"
#include "host/Routine.h"
#include "shell/Money.h"
#include "start/StoryShelf.h"

// The start page's data side. At each visit it rewrites the profile copy from the shipped
// database and lists its profiles for the page; a new game wipes the previous one (working
// database and progress file), stores the chosen profile and switches to the phone; continuing
// only switches.
class StartingModule : public host::SingleInstance<StartingModule> {
public:
    // The profile's ID; none (logged by the caller) when it is not a decimal integer.
    static std::optional<int> ProfileId(const DataBank::ProfileEntity& profile);
    // The shipped database, read as an application asset.
    static constexpr const char* database_name = "Keelstone_db_v1.db";
    static constexpr const char* kPlayScene = "HomePage";

    // A new array with the profiles read so far, in the order of their rows.
    std::vector<DataBank::ProfileEntity> ProfileList() const { return m_profileList; }

    // The story packs found at this visit, each a book of lives after the shipped ones.
    const std::vector<StoryBook>& Packs() const { return m_packs; }
    // The pack at `path` among them, or nullptr.
    const StoryBook* FindPack(const std::string& path) const;
    // The saved game's profile: in its pack's book when it came from one. nullptr when not listed.
    const DataBank::ProfileEntity* FindStoredProfile() const;

    // Loads the profiles again (appending), as the first frame does.
    void FetchProfileData();
    // The listed profile with that ID, or nullptr.
    const DataBank::ProfileEntity* FindProfile(int id) const;
    // The profile's balance at the start of its story, from the profile copy; none when the row
    // or its number is missing. With `pack`, that pack's profile.
    std::optional<Money::Cents> InitialBalance(int id, const std::string& pack = "") const;
    // Shows the first listed profile whose ID is ProfileId on the start page; none, nothing.
    void CheckProfileInfo(int ProfileId);
    // `index` is the chosen profile's ID, of the pack at `pack` when one is given (its life is
    // copied into the new working database). Stops at the first step that fails.
    void StartANewProfile(int index, const std::string& pack = "");
    void SetProfile(int index);
    // Carries the stored profile along (when listed) and switches to the phone.
    void GoToPlayScene();

    // Removes the working database (resetting it table by table when it cannot be removed) and
    // the progress file.
    void CreateNewGameDB();
    // Replaces whole tables of `pastePos` (a file in the data directory) by the profile copy's.
    // Names come from the schema's fixed list; anything else is refused before SQL sees it.
    void CopyTable(const std::string& pastePos, const std::vector<std::string>& tableNames);

    // The tables a working database that cannot be removed is reset from, in order.
    static const std::vector<std::string>& NewGameTables();
    static std::string ProfileCopyPath();      // <data dir>/Keelstone_db_androidProfile.db
    static std::string WorkingDatabasePath();  // <data dir>/Keelstone.db

    // How a file is removed: true when it is gone. Tests replace it to see a removal fail.
    static inline std::function<bool(const std::string&)> RemoveFile;

protected:
    void Start() override;

private:
    host::Routine LoadProfiles();
    static bool Remove(const std::string& path);
    // Removes a database file with its -journal, -wal and -shm; true when the database is gone.
    static bool RemoveDatabase(const std::string& path);

    std::vector<DataBank::ProfileEntity> m_profileList;
    std::vector<StoryBook> m_packs;
};
