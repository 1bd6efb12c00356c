/*
 * Settles which profile is played and loads its starting balance, circle and clusters through
 * DbBehaviourModule. Init keeps the first two as starting figures and passes the clusters on to
 * ClusterModule; the current balance and circle are worked out afresh from those figures at each
 * request. Callers that come before Init wait in a queue, which Init empties as its last step.
 */
#include "story/Profile.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "database/StoryRecord.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "story/ClusterModule.h"
#include "story/DbBehaviourModule.h"

void Profile::Init() {
    m_profileId = ActiveProfileId();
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
    // Set before the queue runs, so a callback that itself calls WhenInitialized runs its function
    // at once instead of adding it to a queue that is not read again.
    m_initialized = true;
    // Apps that registered early run their Init now, before the scheduler can hand them nodes.
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto& fn : waiting) fn();
}

int Profile::ActiveProfileId() {
    // The working database keeps its own copy, so lost or damaged preferences never turn the
    // game into profile 0 half-way through.
    constexpr int kNone = INT32_MIN;
    const int fromPrefs = host::Prefs::GetInt("Profile", kNone);
    const std::optional<int> fromGame = DataBank::StoryRecord::GetValue("Profile");
    if (fromPrefs != kNone) {
        // An empty fromGame differs from every number, so a new saved game gets its copy here too.
        if (fromGame != fromPrefs) DataBank::StoryRecord::SetValue("Profile", fromPrefs);
        return fromPrefs;
    }
    if (!fromGame) return 0;
    host::Log::Error("The preferences name no profile; profile " + std::to_string(*fromGame) +
                     " is taken from the saved game");
    // Failing to restore the preference is logged; the profile from the saved game is still used.
    try {
        host::Prefs::SetInt("Profile", *fromGame);
    } catch (const std::exception& e) {
        host::Log::Error(e.what());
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
