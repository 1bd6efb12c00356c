/*
 * Holds one text line behind read-only accessors: the strings are moved in at construction, and
 * the id is handed to the base class, separate from the situation id kept here.
 */
#pragma once
#include <string>

#include "database/AppDataManager.h"
#include "database/Comparation.h"

// One text history line: id is the TextHistory ID.
class TextDataDesc : public AppDataManager::DataDesc {
public:
    TextDataDesc(int index, std::string sender, std::string message, bool sentByPlayer, int situationId)
        : DataDesc(index),
          m_sender(std::move(sender)),
          m_message(std::move(message)),
          m_sentByPlayer(sentByPlayer),
          m_situationId(situationId) {}

    // A reference into this object, valid only while the object lives.
    const std::string& sender() const { return m_sender; }
    const std::string& message() const { return m_message; }
    bool sentByPlayer() const { return m_sentByPlayer; }
    int situationId() const { return m_situationId; }

    using Comparation = IndexComparation<TextDataDesc, &DataDesc::id>;

private:
    std::string m_sender, m_message;
    bool m_sentByPlayer;
    int m_situationId;
};
