#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace DataBank {

class Connection;

// When the active profile's story happens (ClusterTime, SituationTime) and the story time each
// history row was written at (StoryTimes, kept with the save; a row written before it has none).
namespace StoryCalendar {

struct Situation {
    int id = 0;
    bool done = false;
    bool started = false;   // a node of it is saved as unfinished
    std::string pinnedDay;  // "YYYY-MM-DD", or empty
};

struct Cluster {
    int id = 0;
    std::string start, end;  // "YYYY-MM-DD"
    bool done = false;
    std::vector<Situation> situations;  // the opening one first, as the scheduler counts them
};

struct Calendar {
    std::vector<Cluster> clusters;  // in the profile's order; empty: the profile has no story time
    std::string latestStamp;        // the newest stamp of any history row, or empty
};

// The active profile's calendar. Empty when its clusters have no ClusterTime row (or the database
// predates the table); a cluster without a row among others that have one borrows nothing.
Calendar Read();

// The story time ("YYYY-MM-DDTHH:MM") a new history row is written at; the phone's story clock
// sets it while a profile with story time plays. Empty: rows get no time.
inline std::function<std::string()> stampNow;

// Stamps the newest row of `table` ("TextHistory", "MailHistory", "BankHistory", "TeamHistory")
// with stampNow, inside the running write. The news item is found by its title instead.
void StampNewest(Connection& db, std::string_view table);
void StampNews(Connection& db, const std::string& title);

// The stamps of one history table (or "News") by the key its list reads rows with: the ID of a
// text or mail line, the title of a news item, the row id of a bank or circle row. Empty without any.
std::map<std::string, std::string> Stamps(std::string_view table);

}  // namespace StoryCalendar
}  // namespace DataBank
