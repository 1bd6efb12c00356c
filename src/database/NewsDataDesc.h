#pragma once
#include <string>

#include "database/AppDataManager.h"
#include "database/Comparation.h"

// One news item: id is its ShowOrder (0 or below while not shown).
class NewsDataDesc : public AppDataManager::DataDesc {
public:
    NewsDataDesc(int index, std::string title_, std::string iconPath_, std::string description_)
        : DataDesc(index),
          title(std::move(title_)),
          description(std::move(description_)),
          iconPath(std::move(iconPath_)) {}

    std::string title, description, iconPath;

    using Comparation = IndexComparation<NewsDataDesc, &DataDesc::id>;
};
