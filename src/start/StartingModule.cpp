/*
 * Loads the profiles and story packs for the start page, and prepares files and preferences for a
 * game. At start a routine rewrites the profile copy, reads its rows into m_profileList, finds the
 * packs and then has the page set up its buttons. A new game clears the old files, stores the
 * chosen ID and loads the play scene. The lookups return pointers into m_profileList and m_packs,
 * so they hold only until those lists change.
 */
#include "start/StartingModule.h"

#include <algorithm>

#include <exception>
#include <memory>
#include <stdexcept>

#include "database/LocalDb.h"
#include "database/NewGameCopy.h"
#include "database/ShippedDatabase.h"
#include "database/Sqlite.h"
#include "database/StorageTrouble.h"
#include "database/StoryStep.h"
#include "database/TableNames.h"
#include "database/TextParsing.h"
#include "database/Translations.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "shell/NumberText.h"
#include "start/StartingPageControl.h"
#include "story/Profile.h"
#include "story/ProfileInfo.h"
#include "story/StateLoadingModule.h"

using DataBank::ProfileEntity;

void StartingModule::Start() { FetchProfileData(); }

void StartingModule::FetchProfileData() { StartRoutine(LoadProfiles()); }

std::string StartingModule::ProfileCopyPath() {
    return host::Storage::DataPath() + "/Keelstone_db_androidProfile.db";
}

std::string StartingModule::WorkingDatabasePath() { return host::Storage::DataPath() + "/Keelstone.db"; }

host::Routine StartingModule::LoadProfiles() {
    std::shared_ptr<host::AssetRequest> read;
    co_await DataBank::ReadShippedDatabase(database_name, read);

    // Without the shipped bytes an empty file would take the copy's place and every later table
    // copy would read from nothing; the page simply gets no profiles this time.
    if (!read->error.empty() || read->bytes.empty()) {
        host::Log::Error("Profile copy not written: the shipped database could not be read");
        co_return;
    }

    const std::string copy = ProfileCopyPath();
    // SQLite finds a journal or log by the database's name, so one left from the old copy could be
    // applied to the new bytes.
    DataBank::RemoveSideFiles(copy);
    if (host::Storage::Exists(copy)) {
        host::Log::Info("File Exists, try to replace");
        try {
            host::Storage::WriteAllBytes(copy, read->bytes);
        } catch (const std::exception& e) {
            // The old copy is read instead.
            host::Log::Error(e.what());
        }
    } else {
        // Unlike the replacement above, a failure here is not caught: there is no older copy to
        // read instead.
        host::Storage::WriteAllBytes(copy, read->bytes);
    }

    co_await host::NextFrame();

    DataBank::LocalDb db("", true);
    {
        // The enclosing block ends the reader and the translations before db.close(), since SQLite
        // does not fully close a connection that still has open statements.
        DataBank::RowReader rows = db.getAllProfile();
        DataBank::Translations language(db.connection());
        while (rows.Read()) {
            ProfileEntity entity;
            std::vector<std::string> fields;
            // The column number serves as the field number below, so the query's column order has
            // to match ProfileEntity's fields. The whole row is collected first because the
            // translation works on all its fields together.
            for (int i = 0; i < rows.FieldCount(); ++i) fields.push_back(rows.Text(i));
            language.TranslateProfile(fields);
            for (int i = 0; i < int(fields.size()); ++i) {
                host::Log::Info(fields[size_t(i)]);
                entity.SetField(i, fields[size_t(i)]);
            }
            // After a second fetch the same ID is listed twice, and FindProfile returns the
            // earlier entry.
            m_profileList.push_back(std::move(entity));
        }
    }
    db.close();
    m_packs = StoryShelf::FindPacks();
    // Comes last, when both lists are filled.
    if (StartingPageControl* page = host::Find<StartingPageControl>()) page->InitializeButtons();
}

std::optional<int> StartingModule::ProfileId(const ProfileEntity& profile) {
    try {
        return DataBank::ParseInt(profile.GetField(ProfileEntity::ID).value_or(""));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

const ProfileEntity* StartingModule::FindProfile(int id) const {
    // An ID that does not parse gives an empty optional, which equals no int, so that profile is
    // passed over.
    for (const ProfileEntity& profile : m_profileList)
        if (ProfileId(profile) == id) return &profile;
    return nullptr;
}

const StoryBook* StartingModule::FindPack(const std::string& path) const {
    for (const StoryBook& book : m_packs)
        if (book.path == path) return &book;
    return nullptr;
}

const ProfileEntity* StartingModule::FindStoredProfile() const {
    const int stored = Profile::StoredProfileId();
    const std::optional<DataBank::PackGame::Origin> origin = StoryShelf::StoredPack();
    // The ID alone does not name a life: a pack's life 2 and the shipped life 2 share it. When the
    // saved game's pack is no longer listed the result is nullptr, not the shipped life with the
    // same number.
    if (!origin) return FindProfile(stored);
    const StoryBook* book = FindPack(origin->path);
    const DataBank::PackGame::Life* life = book ? book->FindLife(stored) : nullptr;
    return life ? &life->profile : nullptr;
}

std::optional<Money::Cents> StartingModule::InitialBalance(int id, const std::string& pack) const {
    // Covers opening, reading and parsing, so a malformed amount ends like a missing row, with no
    // balance, but is logged.
    try {
        if (!pack.empty()) {
            const StoryBook* book = FindPack(pack);
            const DataBank::PackGame::Life* life = book ? book->FindLife(id) : nullptr;
            if (!life) return std::nullopt;
            return Money::Parse(life->initialBank);
        }
        DataBank::LocalDb db("", true);
        // Takes the text out of the row, so that the reader can end before the database closes and
        // the parsing can follow after.
        std::optional<std::string> text;
        {
            DataBank::RowReader rows = db.getInitBankBalance(std::to_string(id));
            if (rows.Read()) text = rows.Text(0);
        }
        db.close();
        if (!text) return std::nullopt;
        return Money::Parse(*text);
    } catch (const std::exception& e) {
        host::Log::Error(std::string("No starting balance for profile ") + std::to_string(id) + ": " +
                         e.what());
        return std::nullopt;
    }
}

void StartingModule::CheckProfileInfo(int ProfileId) {
    StartingPageControl* page = host::Find<StartingPageControl>();
    // The life of the book the page shows.
    const ProfileEntity* profile = FindProfile(ProfileId);
    // A listed pack replaces the shipped match altogether: if it has no life with this ID, nothing
    // is shown, even when a shipped profile has one.
    if (const StoryBook* pack = page ? FindPack(page->CurrentPack()) : nullptr) {
        const DataBank::PackGame::Life* life = pack->FindLife(ProfileId);
        profile = life ? &life->profile : nullptr;
    }
    if (profile && page) page->ShowProfileInfo(*profile);
}

void StartingModule::StartANewProfile(int index, const std::string& pack) {
    // A failure passes up from here, so a game that could not be wiped is never entered.
    CreateNewGameDB();
    // Needs the wipe before it, as it builds the pack's database at the path just cleared.
    if (!pack.empty()) DataBank::PackGame::CreateWorkingDatabase(WorkingDatabasePath(), pack);
    DataBank::StorageTrouble::Clear();
    // The preferences change only once the files are ready, so a failure above leaves the previous
    // profile's ID stored.
    SetProfile(index);
    GoToPlayScene();
}

void StartingModule::SetProfile(int index) {
    host::Prefs::SetInt("Profile", index);
    // Reset together with the ID, so the end of the last life does not carry over to this one.
    host::Prefs::SetInt("Ended", 0);
}

void StartingModule::GoToPlayScene() {
    ProfileInfo* info = host::Find<ProfileInfo>();
    // Looks the profile up from what is stored, so a new game has to call SetProfile first. If it
    // is not listed, the scene loads all the same.
    if (const ProfileEntity* profile = FindStoredProfile(); profile && info) info->SetProfile(*profile);
    host::SceneManager::LoadScene(kPlayScene);
}

bool StartingModule::Remove(const std::string& path) {
    return RemoveFile ? RemoveFile(path) : host::Storage::Delete(path);
}

const std::vector<std::string>& StartingModule::NewGameTables() { return DataBank::NewGameCopy::Tables(); }

bool StartingModule::RemoveDatabase(const std::string& path) {
    // A database that stays keeps its journal: SQLite needs it to roll back a torn write. The kept
    // connection closes first: closed later, it would delete by name the log of the next database.
    DataBank::StoryStep::ReleaseConnection();
    // A file that does not exist counts as removed, and any side files left under its name still
    // go.
    if (host::Storage::Exists(path) && !Remove(path)) return false;
    DataBank::RemoveSideFiles(path);
    return true;
}

void StartingModule::CreateNewGameDB() {
    const std::string working = WorkingDatabasePath();
    // Dropped before the removal, so that nothing pending from the old game is left to be written
    // into the new one.
    DataBank::StoryStep::DiscardUnsaved();
    if (!RemoveDatabase(working)) {
        host::Log::Error("Write failed could not delete " + working);
        // The bare file name is what CopyTable takes; it adds the data directory itself.
        CopyTable("Keelstone.db", NewGameTables());
        host::Log::Info("Table copied instead");
    }
    const std::string progress = StateLoadingModule::FilePath();
    // Progress has no table-by-table way out, so a file that stays stops the new game here. By
    // then the database has already been cleared.
    if (host::Storage::Exists(progress) && !Remove(progress))
        throw std::runtime_error("could not delete " + progress);
}

void StartingModule::CopyTable(const std::string& pastePos, const std::vector<std::string>& tableNames) {
    // Keeps the target inside the data directory: "../x.db" is refused for its slash, and ".." by
    // itself because it names the parent.
    if (pastePos.empty() || pastePos.find('/') != std::string::npos || pastePos == "." || pastePos == "..")
        throw std::invalid_argument("not a file of the data directory: \"" + pastePos + "\"");
    DataBank::NewGameCopy::Copy(host::Storage::DataPath() + "/" + pastePos, ProfileCopyPath(), tableNames,
                                pastePos == "Keelstone.db");
}
