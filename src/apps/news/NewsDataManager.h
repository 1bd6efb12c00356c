#pragma once
#include <memory>
#include <string>
#include <vector>

#include "database/Comparation.h"
#include "database/NewsDataDesc.h"
#include "host/Component.h"

// The news items loaded from history, oldest first. An item's order number is the ShowOrder the
// history gave it; items finished at one closing of the app share one.
class NewsDataManager : public host::Component {
public:
    using NewsDataDesc = ::NewsDataDesc;
    using NewsDataList = std::vector<std::shared_ptr<NewsDataDesc>>;

    class NewsContent {
    public:
        NewsContent(std::string title_, std::string description_, std::string iconPath_, int index)
            : title(std::move(title_)),
              description(std::move(description_)),
              iconPath(std::move(iconPath_)),
              indexInDatabase(index) {}

        std::string title;
        std::string description;
        std::string iconPath;  // the picture's name in news_pic/, without ".png"
        int indexInDatabase;   // the item's ShowOrder: higher is newer

        using Comparation = IndexComparation<NewsContent, &NewsContent::indexInDatabase>;
    };

    std::vector<NewsContent> NewsData;

    int GetNewsContentCount() const { return int(NewsData.size()); }
    // Null when the index is outside the loaded items.
    const NewsContent* GetNews(int index) const;

    // Replaces what is loaded with these rows.
    void AcquiredLatestNewsContent(const NewsDataList& rows);
    // Adds older rows, skipping any already loaded. Items share order numbers, so an item counts as
    // loaded only when its order number and its title both match.
    void AppendPreviousNewsContent(const NewsDataList& rows);

private:
    void Sort();
};
