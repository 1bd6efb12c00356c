#pragma once
#include <string>
#include <vector>

namespace DataBank {

// The replies the player chose, in story order, for the look back at a life. Written inside the
// story step that takes the choice, so a choice and its consequences are saved together.
namespace ChoiceRecord {

struct Choice {
    std::string app;  // "Text" or "Mail"
    int sitId = 0;
    std::string label;  // the reply as the player saw it
    // What the chosen reply's own row changes when it is finished.
    std::string bankImpact, bankSummary;
    std::string member, memberValue;
    std::string row;  // its row id, the key of its story-time stamp
};

// Records the choice offered at node `fromId` of `app`: a replayed node (after a restart) replaces
// its earlier choice rather than adding one.
void Write(const std::string& app, int sitId, const std::string& fromId, const std::string& chosenId,
           const std::string& label);
// Every recorded choice, oldest first; none in a database that never recorded one.
std::vector<Choice> Read();
struct BankStep {
    std::string impact, balance;  // the change and the balance after it
    std::string row;              // its row id, the key of its story-time stamp
};
// Every bank change, oldest first.
std::vector<BankStep> BankSteps();

}  // namespace ChoiceRecord
}  // namespace DataBank
