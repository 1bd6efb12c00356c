#pragma once
#include <string>

#include "database/AppDataManager.h"

// The answers to the history requests. Each call opens the working database, runs its statements,
// builds the rows and closes it again; nothing is kept between calls.
class HistoryAnswers {
public:
    using DataList = AppDataManager::DataList;

    // Text: every speaker's newest `length` lines, each speaker highest ID first.
    static DataList GetHistoryUpdate(int length);
    static DataList GetHistoryFromIndex(int startIndex, int length, const std::string& sender);
    static DataList GetHistorySituation(int situationID, const std::string& sender);
    static DataList GetHistoryUpdateSpeaker(int length, const std::string& sender);

    static DataList GetBankUpdate(int length);
    static DataList GetBankFromIndex(int startIndex, int length);

    static DataList GetNewsUpdate(int length);
    static DataList GetNewsFromIndex(int startIndex, int length);
    // The situation's item, shown or not.
    static DataList GetNewsSituation(int situationID);

    static DataList GetTeamUpdate(int length);
    static DataList GetTeamActUpdate(int length);
    static DataList GetTeamFromIndex(int startIndex, int length);

    static DataList GetEmailUpdate();

    // Consecutive lines get consecutive ids; a line whose insert fails is logged and skipped.
    static void WriteData(const DataList& data);
    static void WriteBankData(const DataList& data);
    // Every item of one call gets the same show order: one past the largest so far.
    static void WriteNewsData(const DataList& data);
    static void WriteTeamData(const DataList& data);
    // Every e-mail of one call gets the same ID: one past the largest so far.
    static void WriteMailData(const DataList& data);
};
