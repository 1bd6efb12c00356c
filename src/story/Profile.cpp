/*
 * Derives the balance and the circle from stored rows on every request, keeping only the starting
 * values as fields. Init reads those values, passes the cluster list to ClusterModule and then
 * releases the functions that were waiting. A change is checked against the current state, written
 * as a row, noted in the transcript and only then announced through its event. Story callbacks
 * enter through addBankActivity and addTeamActivity, which unpack text arguments and turn
 * exceptions into log lines; direct callers of ChangeBalance get the exception.
 */
#include "story/Profile.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <memory>
#include <stdexcept>

#include "database/AppDataManager.h"
#include "database/BankDataDesc.h"
#include "database/Ledger.h"
#include "database/StoryRecord.h"
#include "database/TeamDataDesc.h"
#include "database/TextParsing.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/Storage.h"
#include "shell/NumberText.h"
#include "shell/Transcript.h"
#include "story/ClusterModule.h"
#include "story/DbBehaviourModule.h"

void Profile::Init() {
    m_profileId = StoredProfileId();
    if (DbBehaviourModule* db = host::Find<DbBehaviourModule>()) {
        // Whole units become cents: 250 is kept as 25000. The cast comes first so that the
        // multiplication is done in Money::Cents.
        m_defaultBankAmt = Money::Cents(db->RequestInitialBankBalance(m_profileId)) * 100;
        m_defaultTeamMembers = db->RequestTeamMember(m_profileId);
        // If this throws, m_initialized stays false and the waiting functions remain queued.
        std::vector<int> clusters = db->RequestClusterList(m_profileId);
        if (ClusterModule* clusterModule = host::Find<ClusterModule>())
            clusterModule->SetUnfinishedClusterIds(std::move(clusters));
    } else {
        host::Log::Error("Profile: no DbBehaviourModule to read profile " + std::to_string(m_profileId) +
                         " from");
    }
    // Set before the queue runs, so a function that calls WhenInitialized again is served at once.
    // The queue is moved out first, so the loop never walks a vector that is being added to.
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
    // The sentinel tells a missing preference from a stored 0, which is a usable profile number.
    const int fromPrefs = host::Prefs::GetInt("Profile", kNone);
    const std::optional<int> fromGame = DataBank::StoryRecord::GetValue("Profile");
    if (!fromGame) {
        // A new game: the start page has just chosen it.
        if (fromPrefs == kNone) return 0;
        // Without a working file the choice is returned but not kept; a file created at this point
        // would pass for a saved game in LoadDatabase.
        if (host::Storage::Exists(DbBehaviourModule::WorkingDatabasePath()))
            DataBank::StoryRecord::SetValue("Profile", fromPrefs);
        return fromPrefs;
    }
    if (fromPrefs != *fromGame) {
        host::Log::Error((fromPrefs == kNone ? std::string("The preferences name no profile")
                                             : "The preferences name profile " + std::to_string(fromPrefs)) +
                         "; the saved game is profile " + std::to_string(*fromGame) + "'s and goes on");
        // Failing to rewrite the preference is only logged, since the answer does not depend on
        // it: with preference 3 and saved profile 1 the result is 1 either way.
        try {
            host::Prefs::SetInt("Profile", *fromGame);
        } catch (const std::exception& e) {
            host::Log::Error(e.what());
        }
    }
    return *fromGame;
}

void Profile::Awake() {
    host::SingleInstance<Profile>::Awake();
    AppController::InitGates.push_back(this);
}

void Profile::OnDestroy() {
    // Awake stored a raw pointer to the InitGate base, so the same base pointer is looked up here.
    // Left in the list, it would dangle once this object is gone.
    std::erase(AppController::InitGates, static_cast<AppController::InitGate*>(this));
    host::SingleInstance<Profile>::OnDestroy();
}

bool Profile::HoldInit(std::function<void()> init) {
    // Only the published instance holds an app back; false tells the caller that its init was not
    // taken. Held functions share one queue with WhenInitialized and run in the order they
    // arrived.
    if (Instance != this || m_initialized) return false;
    m_waiting.push_back(std::move(init));
    return true;
}

void Profile::WhenInitialized(std::function<void()> fn) {
    if (m_initialized)
        fn();
    else
        m_waiting.push_back(std::move(fn));
}

// The newest row already carries the full balance, so nothing is summed. Before Init, and with no
// row stored, this gives 0.
Money::Cents Profile::getAmountInBank() const {
    const std::optional<std::string> stored = DataBank::Ledger::LatestBalance();
    return stored ? Money::Parse(*stored) : m_defaultBankAmt;
}

// Replays the history over the starting circle: from Ann and Bo, the rows Ann -1, Cy 1, Cy 1 leave
// Bo and Cy. Only the sign of a value matters, and 0 changes nobody's membership.
std::vector<std::string> Profile::getTeamMembers() const {
    std::vector<std::string> members = m_defaultTeamMembers;
    for (const DataBank::Ledger::CircleRow& row : DataBank::Ledger::CircleRows()) {
        const double value = DataBank::ParseNumber(row.value);
        auto it = std::find(members.begin(), members.end(), row.member);
        if (value < 0 && it != members.end())
            members.erase(it);
        else if (value > 0 && it == members.end())
            members.push_back(row.member);
    }
    return members;
}

int Profile::getNumberOfMembers() const { return int(getTeamMembers().size()); }

void Profile::ChangeBalance(Money::Cents amount, const std::string& summary, bool announce) {
    const Money::Cents before = getAmountInBank();
    const Money::Cents after = before + amount;
    // Checked before anything is written. A balance exactly at the limit, on either side, is still
    // accepted.
    if (after > Money::kLimit || after < -Money::kLimit)
        throw std::out_of_range("A change of " + Money::Text(amount) +
                                " would take the balance beyond $10,000,000");
    // The row stores the resulting balance beside the amount, because getAmountInBank reads it
    // back as the start of the next change: 100.00 less 25.50 stores 74.50.
    auto row = std::make_shared<BankDataDesc>(-1, Money::Text(amount), summary, Money::Text(after));
    AppDataManager::SetData(AppDataManager::Protocol::BANK_WRITE_TO_HISTORY, {row});
    Transcript::Write(
        "bank",
        {{"amount", Money::Dollars(amount)}, {"summary", summary}, {"balance", Money::Dollars(after)}});
    OnBankChange.Invoke(BankChange{amount, summary, after, announce});
}

void Profile::ChangeCircle(const std::string& member, const std::string& message, int value) {
    // A value of 0 is just a message, so it skips the membership check and may come from somebody
    // outside the circle.
    if (value != 0) {
        const std::vector<std::string> members = getTeamMembers();
        const bool in = std::find(members.begin(), members.end(), member) != members.end();
        if (value > 0 && in) {
            host::Log::Error(member + " is in the circle already; the join is dropped");
            return;
        }
        if (value < 0 && !in) {
            host::Log::Error(member + " is not in the circle; the leave is dropped");
            return;
        }
    }
    auto row = std::make_shared<TeamDataDesc>(-1, member, std::to_string(value), message);
    AppDataManager::SetData(AppDataManager::Protocol::TEAM_WRITE_TO_HISTORY, {row});
    Transcript::Write("circle", {{"member", member}, {"value", value}, {"message", message}});
    OnCircleChange.Invoke(CircleChange{member, message, value});
}

AppCallbackEvent::Listener Profile::addBankActivityListener() {
    // The name given here is the one addBankActivity uses to fetch its arguments, so both must use
    // the same constant.
    return AppCallbackEvent::Make(this, kAddBankActivity, &Profile::addBankActivity);
}

AppCallbackEvent::Listener Profile::addTeamActivityListener() {
    return AppCallbackEvent::Make(this, kAddTeamActivity, &Profile::addTeamActivity);
}

void Profile::addBankActivity(const EventData& args) {
    try {
        std::optional<BankArg> arg = args.GetEventData<BankArg>(this, kAddBankActivity);
        if (!arg) throw std::invalid_argument("No bank change was given");
        // The size is checked before indexing; the two entries are the amount and the summary.
        if (arg->size() != 2) throw std::invalid_argument("Length of the incoming array is not 2");
        ChangeBalance(Money::Parse((*arg)[0]), (*arg)[1]);
    } catch (const std::exception& e) {
        host::Log::Error(e.what());
    }
}

void Profile::addTeamActivity(const EventData& args) {
    try {
        std::optional<CircleArg> arg = args.GetEventData<CircleArg>(this, kAddTeamActivity);
        if (!arg) throw std::invalid_argument("No circle change was given");
        if (arg->size() != 3) throw std::invalid_argument("length of the array not 3");
        // The value is parsed before ChangeCircle is entered, so text that is not an integer
        // leaves no row behind.
        ChangeCircle((*arg)[0], (*arg)[1], DataBank::ParseInt((*arg)[2]));
    } catch (const std::exception& e) {
        host::Log::Error(e.what());
    }
}
