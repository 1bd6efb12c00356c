#include "apps/news/NewsDataManager.h"

#include <algorithm>

const NewsDataManager::NewsContent* NewsDataManager::GetNews(int index) const {
    if (index < 0 || index >= GetNewsContentCount()) return nullptr;
    return &NewsData[size_t(index)];
}

void NewsDataManager::Sort() {
    // Stable: items with one order number keep the order the history gave them.
    std::stable_sort(NewsData.begin(), NewsData.end(), NewsContent::Comparation::Instance());
}

void NewsDataManager::AcquiredLatestNewsContent(const NewsDataList& rows) {
    NewsData.clear();
    // The rows come newest first, items of one closing latest arrival first; taken from the end,
    // the stable sort keeps those in the order they arrived, which is the order they were shown.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        NewsData.emplace_back((*row)->title, (*row)->description, (*row)->iconPath, (*row)->id());
    Sort();
}

void NewsDataManager::AppendPreviousNewsContent(const NewsDataList& rows) {
    for (const auto& row : rows) {
        bool known = std::any_of(NewsData.begin(), NewsData.end(), [&](const NewsContent& n) {
            return n.indexInDatabase == row->id() && n.title == row->title;
        });
        if (!known) NewsData.emplace_back(row->title, row->description, row->iconPath, row->id());
    }
    Sort();
}
