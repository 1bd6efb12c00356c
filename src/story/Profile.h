#pragma once
#include <functional>
#include <string>
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "story/Initializable.h"

// The active profile during play: its initial balance and circle, from which the current ones
// are derived on every request, and its cluster list, handed to the scheduler.
class Profile : public host::SingleInstance<Profile>, public Initializable {
public:
    void Init() override;

    int ProfileId() const { return m_profileId; }
    float defaultBankAmt() const { return m_defaultBankAmt; }
    const std::vector<std::string>& defaultTeamMembers() const { return m_defaultTeamMembers; }

    // What the bank and circle apps hold, applied oldest first to a running figure; the apps sit
    // above the story and register these; each leaves the figure alone while its app is not there.
    static inline std::function<void(float& amount)> BankActivities;
    static inline std::function<void(std::vector<std::string>& members)> TeamActivities;

    // Initial balance plus every bank activity the bank app holds, in order.
    float getAmountInBank() const;
    // Initial members, then each circle activity oldest first: value < 0 removes the first
    // occurrence of the name, value > 0 appends it.
    std::vector<std::string> getTeamMembers() const;
    int getNumberOfMembers() const;

    // Apps ask for the balance and members in their own Init; this lets them wait for ours.
    bool Initialized() const { return m_initialized; }
    // Runs fn at once when Init already ran, otherwise at the end of Init, in the order queued.
    void WhenInitialized(std::function<void()> fn);

    // The stored game's profile, as the working database remembers it. Only a game that has none
    // yet (a new one) takes the preference "Profile", and keeps it; a preference that disagrees
    // with the saved game is logged and rewritten from it. 0 with neither.
    static int StoredProfileId();

private:
    int m_profileId = 0;
    float m_defaultBankAmt = 0;
    std::vector<std::string> m_defaultTeamMembers;
    bool m_initialized = false;
    std::vector<std::function<void()>> m_waiting;
};
