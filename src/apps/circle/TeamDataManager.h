#pragma once
#include <memory>
#include <string>
#include <vector>

#include "database/Comparation.h"
#include "database/TeamDataDesc.h"
#include "host/Component.h"

// The circle activities loaded from history, oldest first. Membership is never stored: it is the
// profile's initial members with these activities applied in order.
class TeamDataManager : public host::Component {
public:
    using TeamDataDesc = ::TeamDataDesc;
    using TeamDataList = std::vector<std::shared_ptr<TeamDataDesc>>;

    class TeamActivity {
    public:
        TeamActivity(std::string member_, int value_, std::string message_, int index)
            : member(std::move(member_)),
              value(value_),
              message(std::move(message_)),
              indexInDatabase(index) {}

        std::string member;
        int value;  // above 0 joins, below 0 leaves, 0 only sends the message
        std::string message;
        int indexInDatabase;  // the TeamHistory row id: later rows have larger ids

        using Comparation = IndexComparation<TeamActivity, &TeamActivity::indexInDatabase>;
    };

    std::vector<TeamActivity> TeamData;

    int GetTeamActivityCount() const { return int(TeamData.size()); }
    // Null when the index is outside the loaded activities.
    const TeamActivity* GetTeamActivity(int index) const;

    // Replaces what is loaded with these rows. A value that is not a number throws, and the list
    // is then left as it was.
    void AcquiredLatestTeamActivity(const TeamDataList& rows);
    // Adds older rows, skipping any already loaded.
    void AppendPreviousTeamActivity(const TeamDataList& rows);

private:
    static TeamActivity FromRow(const TeamDataDesc& row);
};
