/*
 * Prepares the saved game's file at start-up and then serves story data out of it. Start clears
 * the old file when a new game is wanted and launches LoadDatabase, which writes the file if it is
 * missing, has it checked and runs the Initializer. That run comes back here: Profile's Init calls
 * the Request methods while LoadDatabase is still inside its try block. They are therefore usable
 * only once the file is in place, and what they throw can decide whether the saved game is kept.
 * Fetching a situation shares one connection between the index lookup and the loader.
 */
#include "story/DbBehaviourModule.h"

#include <exception>
#include <string>

#include "database/ClusterEntity.h"
#include "database/LocalDb.h"
#include "database/PackGame.h"
#include "database/ShippedDatabase.h"
#include "database/Sqlite.h"
#include "database/StorageCheck.h"
#include "database/StorageTrouble.h"
#include "database/StoryStep.h"
#include "database/TextParsing.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "story/Initializer.h"
#include "story/SituationLoader.h"
#include "story/StateLoadingModule.h"

using DataBank::LocalDb;
using DataBank::ParseInt;
using DataBank::Split;

std::string DbBehaviourModule::WorkingDatabasePath() { return host::Storage::DataPath() + "/Keelstone.db"; }

// The deletion has to come before the routine starts, because LoadDatabase takes any file it finds
// at the path for a saved game. Without a StateLoadingModule the file is kept.
void DbBehaviourModule::Start() {
    if (storageNotice) host::Instantiate(storageNotice);
    const std::string path = WorkingDatabasePath();
    const StateLoadingModule* progress = host::Find<StateLoadingModule>();
    if (host::Storage::Exists(path) && progress && progress->StartFromBegin()) {
        // Closed first: a connection closed later deletes by name the log of whatever database is
        // there by then.
        DataBank::StoryStep::ReleaseConnection();
        host::Storage::Delete(path);
        DataBank::RemoveSideFiles(path);
    }
    StartRoutine(LoadDatabase());
}

host::Routine DbBehaviourModule::LoadDatabase() {
    const std::string path = WorkingDatabasePath();
    std::shared_ptr<host::AssetRequest> read;
    // The shipped asset is awaited on every start, but its result is looked at only when the
    // working file is missing.
    co_await DataBank::ReadShippedDatabase(database_name, read);

    if (host::Storage::Exists(path)) {
        host::Log::Info("File Exists _ keelstone.db");
    } else {
        host::Log::Info("File does not exist, write keelstone.db");
        // Without the shipped bytes there is nothing to play. Writing an empty file (or letting the
        // first query create one) would pass for a real working database at every later start, so
        // leave it missing and the next start tries the asset again.
        if (!read->error.empty() || read->bytes.empty()) {
            host::Log::Error("Keelstone.db not written: the shipped database could not be read");
            DataBank::StorageTrouble::Report(DataBank::StorageTrouble::Kind::Unreadable,
                                             "the game’s own story database could not be read");
            co_return;
        }
        // Side files that outlived an earlier database carry the same name, and SQLite could take
        // them as belonging to the file written next.
        DataBank::RemoveSideFiles(path);
        host::Storage::WriteAllBytes(path, read->bytes);
    }

    // A saved game that cannot be played is set aside and named, never played on half-read.
    if (std::string fault = DataBank::CheckWorkingDatabase(path); !fault.empty()) {
        DataBank::SetAside(path);
        DataBank::StorageTrouble::Report(DataBank::StorageTrouble::Kind::Unreadable,
                                         "Keelstone.db: " + fault);
        // Leaving here means the Initializer never runs, so Profile stays uninitialised and what
        // waits for it stays queued.
        co_return;
    }

    // Stored before Init, so components started by it can already ask for StoryPackPath.
    if (const auto origin = DataBank::PackGame::StoredOrigin(path)) m_storyPack = origin->path;
    Initializer* initializer = host::Find<Initializer>();
    if (!initializer) {
        host::Log::Error("No Initializer: the game is not started");
        co_return;
    }
    try {
        // An integer that does not parse in RequestClusterList passes through Profile::Init and
        // ends up in the catch below.
        initializer->Init();
    } catch (const std::exception& e) {
        // What the saved game holds cannot be played (junk in a profile's cluster list, say): keep
        // it for a look, out of the way of a new game.
        DataBank::SetAside(path);
        DataBank::StorageTrouble::Report(DataBank::StorageTrouble::Kind::Unreadable,
                                         "Keelstone.db: " + std::string(e.what()));
    }
}

// The result is in whole units, which Profile multiplies by 100 to get cents. No row gives 0, and
// with several rows the last one counts.
int DbBehaviourModule::RequestInitialBankBalance(int ProfileID) {
    LocalDb db("", false);
    int result = 0;
    try {
        DataBank::RowReader rows = db.getInitBankBalance(std::to_string(ProfileID));
        while (rows.Read()) result = ParseInt(rows.Text(0));
    } catch (const std::exception&) {
        host::Log::Error("Database Exception");
    }
    db.close();
    return result;
}

// Each row replaces the list, so the last one counts. A failure is logged and whatever was read so
// far is returned, empty if nothing was.
std::vector<std::string> DbBehaviourModule::RequestTeamMember(int ProfileID) {
    LocalDb db("", false);
    std::vector<std::string> members;
    try {
        DataBank::RowReader rows = db.getTeamMember(std::to_string(ProfileID));
        while (rows.Read()) members = Split(rows.Text(0), ',');
    } catch (const std::exception&) {
        host::Log::Error("Database Exception");
    }
    db.close();
    return members;
}

// Unlike the two reads above, this one has no catch: a broken cluster list must stop the start-up
// instead of giving a shortened story. Rows add up here, so "4,7" followed by "9" gives 4, 7, 9.
std::vector<int> DbBehaviourModule::RequestClusterList(int ProfileID) {
    LocalDb db("", false);
    std::vector<int> clusters;
    {
        // The reader sits in a block of its own so that it is destroyed before the connection is
        // closed.
        DataBank::RowReader rows = db.getClusterList(std::to_string(ProfileID));
        while (rows.Read())
            for (const std::string& piece : Split(rows.Text(0), ',')) clusters.push_back(ParseInt(piece));
    }
    db.close();
    return clusters;
}

std::vector<int> DbBehaviourModule::RequestSituationFromCluster(int clusterID) {
    LocalDb db("", false);
    std::vector<int> situations;
    {
        DataBank::RowReader rows = db.getSitByCluster(std::to_string(clusterID));
        while (rows.Read()) {
            DataBank::ClusterEntity cluster(rows.Text(0), rows.Text(1), rows.Text(2));
            situations = cluster._sitID;
            // Put in front of the cluster's own list: situations 12 and 13 with social impact 9
            // come back as 9, 12, 13.
            situations.insert(situations.begin(), ParseInt(cluster._socialImpact));
        }
    }
    // Runs after the reader is gone, with the social impact situation included; a cluster without
    // a row passes an empty list.
    db.updateSitStatus(situations);
    db.close();
    return situations;
}

void DbBehaviourModule::MarkClusterFinish(int id) {
    LocalDb db("", false);
    db.setClusterFinished(std::to_string(id));
    db.close();
}

void DbBehaviourModule::MarkSitFinish(int id) {
    LocalDb db("", false);
    db.setSitFinished(std::to_string(id));
    db.close();
}

std::shared_ptr<AppExecution> DbBehaviourModule::FetchSituation(int clusterID, int situationID,
                                                                const std::string& AppExeID) {
    LocalDb SitDB("", false);
    auto [app, first] = SitDB.getSituationIndex(std::to_string(situationID));
    // A resumed node replaces only the starting point; the content table still comes from the
    // situation's index.
    const std::string& id = AppExeID.empty() ? first : AppExeID;
    std::shared_ptr<AppExecution> node = FetchSituation(clusterID, situationID, id, app, SitDB);
    SitDB.close();
    return node;
}

// The caller owns SitDB and closes it; this overload leaves it open.
std::shared_ptr<AppExecution> DbBehaviourModule::FetchSituation(int clusterID, int situationID,
                                                                const std::string& id, const std::string& app,
                                                                LocalDb& SitDB) {
    return SituationLoader(SitDB, clusterID, situationID).Load(app, id);
}
