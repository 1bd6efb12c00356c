#pragma once
#include <string>

#include "database/AppDataManager.h"
#include "database/Comparation.h"

// One news item: id is its ShowOrder (0 or below while not shown).
class NewsDataDesc : public AppDataManager::DataDesc {
public:
    NewsDataDesc(int index, std::string title, std::string iconPath, std::string description)
        : DataDesc(index),
          title(std::move(title)),
          description(std::move(description)),
          iconPath(std::move(iconPath)) {}

    std::string title, description, iconPath;

    using Comparation = IndexComparation<NewsDataDesc, &DataDesc::id>;
};
