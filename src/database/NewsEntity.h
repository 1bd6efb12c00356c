#pragma once
#include <cstddef>
#include <string>

namespace DataBank {

// One row of News; also what marks an item shown (title and show order).
class NewsEntity {
public:
    std::string _Id, _title, _content, _icon, _bankImpact, _bankSummary, _showOrder;

    // The table's columns, in order.
    enum Column : size_t { Id, Title, Content, Icon, BankImpact, BankSummary, ShowOrder };

    NewsEntity() = default;
    NewsEntity(std::string id, std::string title, std::string content, std::string icon,
               std::string bankImpact, std::string bankSummary, std::string showOrder)
        : _Id(std::move(id)),
          _title(std::move(title)),
          _content(std::move(content)),
          _icon(std::move(icon)),
          _bankImpact(std::move(bankImpact)),
          _bankSummary(std::move(bankSummary)),
          _showOrder(std::move(showOrder)) {}
};

}  // namespace DataBank
