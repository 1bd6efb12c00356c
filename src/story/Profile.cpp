#include "story/Profile.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "database/StoryRecord.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Storage.h"
#include "story/ClusterModule.h"
#include "story/DbBehaviourModule.h"

void Profile::Init() {
    m_profileId = StoredProfileId();
    if (DbBehaviourModule* db = DbBehaviourModule::Instance) {
        m_defaultBankAmt = float(db->RequestInitialBankBalance(m_profileId));
        m_defaultTeamMembers = db->RequestTeamMember(m_profileId);
        std::vector<int> clusters = db->RequestClusterList(m_profileId);
        if (ClusterModule* clusterModule = host::Find<ClusterModule>())
            clusterModule->SetUnfinishedClusterIds(std::move(clusters));
    } else {
        host::Log::Error("Profile: no DbBehaviourModule to read profile " + std::to_string(m_profileId) +
                         " from");
    }
    m_initialized = true;
    // Apps that registered early run their Init now, before the scheduler can hand them nodes.
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& fn : waiting) fn();
}

int Profile::StoredProfileId() {
    // The saved game owns its life: lost, damaged or edited preferences never switch a game to
    // another person half-way through, nor end it with a profile that does not exist.
    constexpr int kNone = INT32_MIN;
    const int fromPrefs = host::Prefs::GetInt("Profile", kNone);
    const std::optional<int> fromGame = DataBank::StoryRecord::GetValue("Profile");
    if (!fromGame) {
        // A new game: the start page has just chosen it.
        if (fromPrefs == kNone) return 0;
        if (host::Storage::Exists(DbBehaviourModule::WorkingDatabasePath()))
            DataBank::StoryRecord::SetValue("Profile", fromPrefs);
        return fromPrefs;
    }
    if (fromPrefs != *fromGame) {
        host::Log::Error((fromPrefs == kNone ? std::string("The preferences name no profile")
                                             : "The preferences name profile " + std::to_string(fromPrefs)) +
                         "; the saved game is profile " + std::to_string(*fromGame) + "'s and goes on");
        try {
            host::Prefs::SetInt("Profile", *fromGame);
        } catch (const std::exception& e) {
            host::Log::Error(e.what());
        }
    }
    return *fromGame;
}

void Profile::WhenInitialized(std::function<void()> fn) {
    if (m_initialized)
        fn();
    else
        m_waiting.push_back(std::move(fn));
}

float Profile::getAmountInBank() const {
    float amount = m_defaultBankAmt;
    if (BankActivities) BankActivities(amount);
    return amount;
}

std::vector<std::string> Profile::getTeamMembers() const {
    std::vector<std::string> members = m_defaultTeamMembers;
    if (TeamActivities) TeamActivities(members);
    return members;
}

int Profile::getNumberOfMembers() const { return int(getTeamMembers().size()); }
