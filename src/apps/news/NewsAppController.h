#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/Instance.h"
#include "shell/AppController.h"

namespace host {
class ScrollRect;
}
class NewsDataManager;
class NewsExec;
class NewsOperations;

// The news app's controller. An arriving item stays pending (with a banner unless the app is
// open) and shows above the history at each opening; at the next closing it is finished: its
// callback runs and it is written to the news history.
class NewsAppController : public host::SingleInstance<NewsAppController, AppController> {
public:
    // Set in the scene.
    ::NewsDataManager* NewsDataManager = nullptr;
    ::NewsOperations* NewsOperations = nullptr;
    host::ScrollRect* scroll = nullptr;
    // Items per history request; the layout sets it to cover a playthrough.
    int NewsObtainedCount = 1000;

    // Items that arrived and are not finished yet, in order of arrival.
    std::vector<std::shared_ptr<NewsExec>> currentlyExecutingNews;
    // Titles of the NewNews banners pushed and not yet hidden.
    std::vector<std::string> notifiId;

    void Init() override;
    void ExecuteAppExecution(const std::shared_ptr<AppExecution>& scriptable) override;
    void OnShow() override {}
    void OnShowBeforeTransition() override;
    void OnHide() override;
    // Items that arrived and are not finished yet.
    int UnreadCount() const override { return int(currentlyExecutingNews.size()); }
    // The open feed shows every item as it lands.
    bool ShowsItem(const std::string&) const override { return IsShow(); }

    // The newest page of shown items.
    void RequestLatestNewsContents();
    // Older pages, and one situation's item. Nothing calls these; a control may.
    void RequestNewsFromIndex(int fromIndex);
    void RequestNewsFromSituation(int situationId);

private:
    // Opening, open or sliding closed: the player is looking at the feed.
    bool FeedOnScreen() const;
    void PushNewNewsBanner(const NewsExec& news);
    void FinishPendingNews();

    // Items that arrived while the feed slid away, kept past the closing that was under way.
    std::set<const NewsExec*> m_lateArrivals;
    bool m_finishing = false;
};
