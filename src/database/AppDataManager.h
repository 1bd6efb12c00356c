#pragma once
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

// The apps' only door to their history: request codes in, lists of history rows out.
class AppDataManager {
public:
    enum class Protocol {
        TEXT_BEGIN = 0,
        TEXT_GET_LATEST = 1,               // [length]
        TEXT_GET_FROM_INDEX = 2,           // [startIndex, length, sender]
        TEXT_GET_LATEST_BY_SITUATION = 3,  // [situationID, sender]
        TEXT_GET_LATEST_BY_SPEAKER = 4,    // [length, sender]
        TEXT_WRITE_TO_HISTORY = 5,
        TEXT_END = 6,
        BANK_BEGIN = 7,
        BANK_GET_LATEST = 8,      // [length]
        BANK_GET_FROM_INDEX = 9,  // [startIndex, length]
        BANK_WRITE_TO_HISTORY = 10,
        BANK_END = 11,
        NEWS_BEGIN = 12,
        NEWS_GET_LATEST = 13,               // [length]
        NEWS_GET_FROM_INDEX = 14,           // [startIndex, length]
        NEWS_GET_LATEST_BY_SITUATION = 15,  // [situationID]
        NEWS_WRITE_TO_HISTORY = 16,
        NEWS_END = 17,
        TEAM_BEGIN = 18,
        TEAM_GET_LATEST = 19,      // [length]
        TEAM_ACT_GET_LATEST = 20,  // [length]
        TEAM_GET_FROM_INDEX = 21,  // [startIndex, length]
        TEAM_WRITE_TO_HISTORY = 22,
        TEAM_ACT_WRITE_TO_HISTORY = 23,  // writes nothing
        TEAM_END = 24,
        EMAIL_BEGIN = 25,
        EMAIL_GET_LATEST = 26,  // arguments ignored
        EMAIL_WRITE_TO_HISTORY = 27,
        EMAIL_END = 28,
    };

    // One history row. Its id is its place in its history (a larger id is a later row); rows
    // handed to a write carry −1, which the write ignores.
    class DataDesc {
    public:
        explicit DataDesc(int index) : m_id(index) {}
        virtual ~DataDesc() = 0;
        int id() const { return m_id; }

    private:
        int m_id;
    };

    using DataList = std::vector<std::shared_ptr<DataDesc>>;

    // For a read code, the rows it asks for (every element is the app's own record class); for
    // any other code, none. A read code other than EMAIL_GET_LATEST throws std::invalid_argument
    // when it gets fewer arguments than it needs, and numbers must be decimal integers.
    static std::optional<DataList> RequestData(Protocol protocol, const std::vector<std::string>& args);
    static std::optional<DataList> RequestData(Protocol protocol, std::nullopt_t);
    // For a write code, writes the rows in order; any other code does nothing. An element of the
    // wrong record class throws std::bad_cast there, after the elements before it were written.
    static void SetData(Protocol protocol, const DataList& data);

    // The rows as the record class the caller expects; throws std::bad_cast on any other.
    template <class Record>
    static std::vector<std::shared_ptr<Record>> Cast(const DataList& data) {
        std::vector<std::shared_ptr<Record>> records;
        records.reserve(data.size());
        for (const auto& d : data) {
            auto record = std::dynamic_pointer_cast<Record>(d);
            if (!record) throw std::bad_cast();
            records.push_back(std::move(record));
        }
        return records;
    }

private:
    static std::optional<DataList> Request(Protocol protocol, const std::vector<std::string>* args);
};

inline AppDataManager::DataDesc::~DataDesc() = default;
