/*
 * Reads the content rows, effects and branches of story nodes through statements that are prepared
 * once and reused. Begin and End put a savepoint around a load so that its queries share one
 * transaction. Table checks, node sets and the translator are likewise created on first use and
 * kept.
 */
#include "database/SituationRows.h"

#include "database/LocalDb.h"
#include "database/TableNames.h"
#include "database/Translations.h"
#include "host/Log.h"

namespace DataBank {
namespace {

// Resets a kept statement once its rows are read, whatever happens while reading them.
struct ResetAfter {
    explicit ResetAfter(Statement& s) : statement(s) {}
    ResetAfter(const ResetAfter&) = delete;
    ResetAfter& operator=(const ResetAfter&) = delete;
    // A SELECT left unreset keeps its read open and refuses the next call's bindings.
    ~ResetAfter() { statement.Reset(); }
    Statement& statement;
};

}  // namespace

SituationRows::SituationRows(LocalDb& db) : m_db(db) {}
SituationRows::~SituationRows() = default;

// Outside a transaction a savepoint starts one; inside one it nests, where BEGIN would fail.
void SituationRows::Begin() { m_db.getDbCommand("SAVEPOINT situation_load").Run(); }

// RELEASE fails if the savepoint is no longer open; that is logged, so it does not undo a finished
// load.
void SituationRows::End() {
    try {
        m_db.getDbCommand("RELEASE situation_load").Run();
    } catch (const SqliteError& e) {
        host::Log::Error(e.what());
    }
}

// The SQL is used only when the slot is empty, so a slot must be given the same text on every
// call.
Statement& SituationRows::Prepared(std::optional<Statement>& slot, std::string_view sql) {
    if (!slot) slot.emplace(m_db.getDbCommand(sql));
    return *slot;
}

std::vector<SituationRows::Row> SituationRows::Rows(const std::string& table, const std::string& id) {
    // A table name cannot be bound as a parameter, so each content table has its own kept
    // statement.
    std::optional<Statement>& slot = table == "Text" ? m_textRows : table == "Mail" ? m_mailRows : m_newsRows;
    Statement& select =
        slot ? *slot : Prepared(slot, "SELECT * FROM " + TableNames::RequireContent(table) + " WHERE ID = ?");
    ResetAfter done(select);
    std::vector<Row> rows;
    select.Bind(1, id);
    const int columns = select.ColumnCount();
    while (select.Step()) {
        Row& row = rows.emplace_back();
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) row.push_back(select.Text(c));
    }
    // Translation waits until all rows are read. SELECT * keeps the cells in the table's column
    // order, which TranslateRow receives along with the table name.
    if (!m_language) m_language = std::make_unique<Translations>(m_db.connection());
    for (Row& row : rows) m_language->TranslateRow(table, row);
    return rows;
}

// The first answer is kept, so a table created afterwards is not noticed.
bool SituationRows::HasTable(const char* table) {
    auto [it, fresh] = m_hasTable.try_emplace(table, false);
    if (!fresh) return it->second;
    Statement exists =
        m_db.getDbCommand("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    exists.Bind(1, table);
    it->second = exists.Step() && exists.Int(0) > 0;
    return it->second;
}

// Null means another table name or a missing table; an empty set means the table exists but has no
// node for this app. The Memory set names the nodes for which Effects finds rows, the Branch set
// those for Branches. The name is checked because it becomes part of the SQL. The pointer refers
// to the cached set, so it must not outlive this object.
const std::set<std::string>* SituationRows::NodesWith(const char* table, const std::string& app) {
    const std::string name = table;
    if (name != "Memory" && name != "Branch") return nullptr;
    if (!HasTable(table)) return nullptr;
    auto [it, fresh] = m_nodes.try_emplace(name + '\n' + app);
    if (fresh) {
        Statement rows = m_db.getDbCommand("SELECT DISTINCT NodeID FROM " + name + " WHERE App = ?");
        rows.Bind(1, app);
        while (rows.Step()) it->second.insert(rows.Text(0));
    }
    return &it->second;
}

// Memory must exist, as preparing the query fails otherwise; a non-null NodesWith for it shows
// that it does.
std::vector<SituationRows::Effect> SituationRows::Effects(const std::string& app, const std::string& nodeId) {
    Statement& rows = Prepared(
        m_memoryRows, "SELECT Op, Name, Value FROM Memory WHERE App = ? AND NodeID = ? ORDER BY Seq");
    ResetAfter done(rows);
    rows.Bind(1, app).Bind(2, nodeId);
    std::vector<Effect> effects;
    while (rows.Step()) effects.push_back({rows.Text(0), rows.Text(1), rows.Int(2)});
    return effects;
}

// Returns the pairs of condition and next node in Seq order without evaluating them. Only rows
// with exactly this position match, and no match gives an empty list.
std::vector<std::pair<std::string, std::string>> SituationRows::Branches(const std::string& app,
                                                                         const std::string& nodeId,
                                                                         int64_t position) {
    Statement& rows = Prepared(
        m_branchRows,
        "SELECT Condition, Next FROM Branch WHERE App = ? AND NodeID = ? AND Position = ? ORDER BY Seq");
    ResetAfter done(rows);
    rows.Bind(1, app).Bind(2, nodeId).Bind(3, position);
    std::vector<std::pair<std::string, std::string>> found;
    while (rows.Step()) found.emplace_back(rows.Text(0), rows.Text(1));
    return found;
}

}  // namespace DataBank
