#include "database/RowReader.h"

namespace DataBank {

bool RowReader::Read() {
    // Stepping a finished statement again would restart it, so remember the end.
    if (!m_statement || m_done) return false;
    if (m_statement->Step()) return true;
    m_done = true;
    return false;
}

}  // namespace DataBank
