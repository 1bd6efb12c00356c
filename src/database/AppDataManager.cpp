/*
 * Maps request codes to the history functions that answer them. Both public reads end in one
 * private function, which looks up how many arguments the code takes, refuses a list that is too
 * short, then converts the text arguments by position and returns the rows. Writes take a separate
 * switch that passes the list on unchanged. The count table and the read switch must agree: a code
 * added to only one of them yields an empty optional, not rows.
 */
#include "database/AppDataManager.h"

#include <stdexcept>

#include "database/HistoryAnswers.h"
#include "database/TextParsing.h"

using DataBank::ParseInt;
using P = AppDataManager::Protocol;

namespace {

// How many arguments each read code takes; −1 for the codes that are not reads.
int ArgumentCount(P protocol) {
    // A count above 0 is one more than the highest argument position Request uses for that code,
    // so a single size check there covers each access. TEXT_GET_FROM_INDEX reads positions 0, 1
    // and 2, hence 3.
    switch (protocol) {
        case P::TEXT_GET_LATEST:
            return 1;
        case P::TEXT_GET_FROM_INDEX:
            return 3;
        case P::TEXT_GET_LATEST_BY_SITUATION:
        case P::TEXT_GET_LATEST_BY_SPEAKER:
            return 2;
        case P::BANK_GET_LATEST:
            return 1;
        case P::BANK_GET_FROM_INDEX:
            return 2;
        case P::NEWS_GET_LATEST:
            return 1;
        case P::NEWS_GET_FROM_INDEX:
            return 2;
        case P::NEWS_GET_LATEST_BY_SITUATION:
        case P::TEAM_GET_LATEST:
        case P::TEAM_ACT_GET_LATEST:
            return 1;
        case P::TEAM_GET_FROM_INDEX:
            return 2;
        case P::EMAIL_GET_LATEST:
            return 0;
        default:
            return -1;
    }
}

}  // namespace

std::optional<AppDataManager::DataList> AppDataManager::RequestData(Protocol protocol,
                                                                    const std::vector<std::string>& args) {
    return Request(protocol, &args);
}

// Without a list only a code with a count of 0 can be answered; the other read codes throw.
std::optional<AppDataManager::DataList> AppDataManager::RequestData(Protocol protocol, std::nullopt_t) {
    return Request(protocol, nullptr);
}

std::optional<AppDataManager::DataList> AppDataManager::Request(Protocol protocol,
                                                                const std::vector<std::string>* args) {
    const int needed = ArgumentCount(protocol);
    // An empty optional means the code is not a read. A read that finds no rows returns an empty
    // list instead, so callers can tell the two apart.
    if (needed < 0) return std::nullopt;
    // The arguments are checked before any database work.
    if (needed > 0 && (!args || int(args->size()) < needed))
        throw std::invalid_argument("request " + std::to_string(int(protocol)) + " needs " +
                                    std::to_string(needed) + " arguments");
    // Both helpers index without a check, so they may be used only for positions below `needed`. A
    // null `args` gets this far only when the count is 0, and that case calls neither. Extra
    // arguments are ignored.
    auto number = [&](int i) { return ParseInt((*args)[size_t(i)]); };
    auto text = [&](int i) -> const std::string& { return (*args)[size_t(i)]; };

    switch (protocol) {
        case P::TEXT_GET_LATEST:
            return HistoryAnswers::GetHistoryUpdate(number(0));
        // For example, the arguments "40", "20" and a sender become start index 40, length 20 and
        // the sender's text unchanged.
        case P::TEXT_GET_FROM_INDEX:
            return HistoryAnswers::GetHistoryFromIndex(number(0), number(1), text(2));
        case P::TEXT_GET_LATEST_BY_SITUATION:
            return HistoryAnswers::GetHistorySituation(number(0), text(1));
        case P::TEXT_GET_LATEST_BY_SPEAKER:
            return HistoryAnswers::GetHistoryUpdateSpeaker(number(0), text(1));
        case P::BANK_GET_LATEST:
            return HistoryAnswers::GetBankUpdate(number(0));
        case P::BANK_GET_FROM_INDEX:
            return HistoryAnswers::GetBankFromIndex(number(0), number(1));
        case P::NEWS_GET_LATEST:
            return HistoryAnswers::GetNewsUpdate(number(0));
        case P::NEWS_GET_FROM_INDEX:
            return HistoryAnswers::GetNewsFromIndex(number(0), number(1));
        case P::NEWS_GET_LATEST_BY_SITUATION:
            return HistoryAnswers::GetNewsSituation(number(0));
        case P::TEAM_GET_LATEST:
            return HistoryAnswers::GetTeamUpdate(number(0));
        case P::TEAM_ACT_GET_LATEST:
            return HistoryAnswers::GetTeamActUpdate(number(0));
        case P::TEAM_GET_FROM_INDEX:
            return HistoryAnswers::GetTeamFromIndex(number(0), number(1));
        case P::EMAIL_GET_LATEST:
            return HistoryAnswers::GetEmailUpdate();
        default:
            return std::nullopt;
    }
}

// The code alone picks the history written to. The class of the elements is not looked at here but
// in the write function, row by row, so code and records must match.
void AppDataManager::SetData(Protocol protocol, const DataList& data) {
    switch (protocol) {
        case P::TEXT_WRITE_TO_HISTORY:
            HistoryAnswers::WriteData(data);
            break;
        case P::BANK_WRITE_TO_HISTORY:
            HistoryAnswers::WriteBankData(data);
            break;
        case P::NEWS_WRITE_TO_HISTORY:
            HistoryAnswers::WriteNewsData(data);
            break;
        case P::TEAM_WRITE_TO_HISTORY:
            HistoryAnswers::WriteTeamData(data);
            break;
        case P::EMAIL_WRITE_TO_HISTORY:
            HistoryAnswers::WriteMailData(data);
            break;
        default:
            break;  // markers, reads and the circle activity code write nothing
    }
}
