#include "apps/text/InitialControl.h"

#include <algorithm>
#include <string>

#include "host/Object.h"
#include "host/Utf8.h"
#include "host/ui/Label.h"

void InitialControl::SetInitial() {
    if (!m_fullName) return;
    host::Label* own = m_initials ? m_initials : GetComponent<host::Label>();
    if (!own) return;
    const std::string& name = m_fullName->text();
    std::string initials;
    int parts = 0;
    size_t start = 0;
    // Every space ends a part, so two spaces in a row make an empty part that adds nothing.
    while (parts < m_maxCount && start <= name.size()) {
        const size_t end = std::min(name.find(' ', start), name.size());
        initials += host::Utf8::First(std::string_view(name).substr(start, end - start));
        ++parts;
        start = end + 1;
    }
    own->SetText(initials);
}
