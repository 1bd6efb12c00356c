#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Prefab.h"
#include "host/Routine.h"
#include "story/AppExecution.h"

namespace DataBank {
class LocalDb;
}

// The game's front to the working database during play: it makes the working database ready at
// the first frame and then starts the initialiser, answers the profile and scheduler reads, marks
// situations and clusters done, and loads situations into story nodes. Every operation opens its
// own connection and closes it before returning; nothing is kept between calls.
class DbBehaviourModule : public host::SingleInstance<DbBehaviourModule> {
public:
    // The shipped database, read as an application asset.
    static constexpr const char* database_name = "Keelstone_db_v1.db";

    // The profile's InitialBank; 0 (or the last value parsed) after a failure, which is logged as
    // "Database Exception".
    int RequestInitialBankBalance(int ProfileID);
    // The profile's initial circle, split at commas; an empty text gives one empty name.
    std::vector<std::string> RequestTeamMember(int ProfileID);
    // The profile's clusters in order. A piece that is not an integer throws.
    std::vector<int> RequestClusterList(int ProfileID);
    // The cluster's situations that are not done, its SituationSocialImpact situation first.
    std::vector<int> RequestSituationFromCluster(int clusterID);
    void MarkClusterFinish(int id);
    void MarkSitFinish(int id);

    // Builds the situation's nodes and returns the first to start: its SitIndex node when AppExeID
    // is empty, else the node with that ID (resuming a saved node). A situation whose app is not
    // Text, Mail or News gives none.
    std::shared_ptr<AppExecution> FetchSituation(int clusterID, int situationID, const std::string& AppExeID);
    // Builds node `id` of content table `app` and every node after it, over the open SitDB.
    std::shared_ptr<AppExecution> FetchSituation(int clusterID, int situationID, const std::string& id,
                                                 const std::string& app, DataBank::LocalDb& SitDB);

    // The routine of the first frame: reads the shipped asset, writes Keelstone.db when missing,
    // then runs the initialiser.
    host::Routine LoadDatabase();

    static std::string WorkingDatabasePath();  // <data dir>/Keelstone.db
    // The story pack the saved game was begun from; "" for the shipped lives. Known once the
    // working database is ready.
    const std::string& StoryPackPath() const { return m_storyPack; }

    // The saved-game notice, made on the scene at start; set in the scene.
    host::Prefab storageNotice;

protected:
    void Start() override;

private:
    std::string m_storyPack;
};
