#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/ui/Event.h"
#include "shell/AppController.h"
#include "shell/Money.h"
#include "story/AppCallbackEvent.h"
#include "story/Initializable.h"

// The active profile during play and its ledger: the balance and the circle live in the working
// database, below every screen. Bank and circle changes (from a node's callback, or the ending's
// help) are written here; the apps join OnBankChange and OnCircleChange to redraw and announce.
class Profile : public host::SingleInstance<Profile>, public Initializable, public AppController::InitGate {
public:
    // The arguments of the callback listeners: {amount as decimal text, summary} and
    // {member name, message, value as whole number}.
    using BankArg = std::vector<std::string>;
    using CircleArg = std::vector<std::string>;
    static constexpr const char* kAddBankActivity = "addBankActivity";
    static constexpr const char* kAddTeamActivity = "addTeamActivity";

    struct BankChange {
        Money::Cents amount = 0;
        std::string summary;
        Money::Cents balance = 0;  // after the change
        bool announce = true;      // a node's change gets a banner; the ending's help does not
    };
    struct CircleChange {
        std::string member, message;
        int value = 0;  // > 0 joins, < 0 leaves, 0 only speaks
    };

    void Init() override;

    int ProfileId() const { return m_profileId; }
    Money::Cents defaultBankAmt() const { return m_defaultBankAmt; }
    const std::vector<std::string>& defaultTeamMembers() const { return m_defaultTeamMembers; }

    // The balance after the newest bank change, else the initial balance.
    Money::Cents getAmountInBank() const;
    // Initial members, then each circle change oldest first: a leave removes the name, a join
    // adds it once.
    std::vector<std::string> getTeamMembers() const;
    int getNumberOfMembers() const;

    // Writes a bank change and its balance, then tells OnBankChange. Throws std::out_of_range
    // when the balance would leave ±$10,000,000; nothing is written then.
    void ChangeBalance(Money::Cents amount, const std::string& summary, bool announce = true);
    // Writes a circle change and tells OnCircleChange. A join of a member already in, or a leave
    // of someone not in, changes nothing: it is logged and dropped.
    void ChangeCircle(const std::string& member, const std::string& message, int value);

    host::Event<const BankChange&> OnBankChange;
    host::Event<const CircleChange&> OnCircleChange;

    // The listeners the situation loader hands to callbacks. A wrong argument is logged and the
    // change dropped; nothing is rethrown, so the story goes on.
    AppCallbackEvent::Listener addBankActivityListener();
    AppCallbackEvent::Listener addTeamActivityListener();
    void addBankActivity(const EventData& args);
    void addTeamActivity(const EventData& args);

    // Apps ask for the balance and members in their own Init; this lets them wait for ours.
    bool Initialized() const { return m_initialized; }
    // Runs fn at once when Init already ran, otherwise at the end of Init, in the order queued.
    void WhenInitialized(std::function<void()> fn);
    // An app's Init waits for ours while this profile is not initialised.
    bool HoldInit(std::function<void()> init) override;

    // The stored game's profile, as the working database remembers it. Only a game that has none
    // yet (a new one) takes the preference "Profile", and keeps it; a preference that disagrees
    // with the saved game is logged and rewritten from it. 0 with neither.
    static int StoredProfileId();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int m_profileId = 0;
    Money::Cents m_defaultBankAmt = 0;
    std::vector<std::string> m_defaultTeamMembers;
    bool m_initialized = false;
    std::vector<std::function<void()>> m_waiting;
};
