#include "apps/news/NewsAppController.h"

#include <stdexcept>

#include "apps/news/NewsDataManager.h"
#include "apps/news/NewsOperations.h"
#include "database/AppDataManager.h"
#include "database/StoryCalendar.h"
#include "database/StoryStep.h"
#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "host/ui/RectTransform.h"
#include "notifications/NotificationController.h"
#include "notifications/templates/NewNews_2.h"
#include "shell/ReadAloud.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"
#include "shell/Transcript.h"
#include "shell/ViewController.h"
#include "story/AppCallbackModule.h"
#include "story/AppExecution.h"

using Protocol = AppDataManager::Protocol;

void NewsAppController::Init() { RequestLatestNewsContents(); }

void NewsAppController::ExecuteAppExecution(const std::shared_ptr<AppExecution>& scriptable) {
    auto news = std::dynamic_pointer_cast<NewsExec>(scriptable);
    if (!news) throw std::invalid_argument("NewsAppController: the node is not a news item");
    // One arriving while the feed slides away was never in view: it waits for the closing after
    // the next opening, announced and counted like any other. Items a closing's own callbacks
    // deliver are finished in that closing.
    const bool late = !m_finishing && !IsShowBeforeTransition() && FeedOnScreen();
    if (late) m_lateArrivals.insert(news.get());
    if (host::Find<NotificationController>() && (late || !FeedOnScreen())) PushNewNewsBanner(*news);
    // The open feed is not redrawn: the item shows at the next opening.
    currentlyExecutingNews.push_back(std::move(news));
}

bool NewsAppController::FeedOnScreen() const {
    // While the window slides down the feed is still in view, and the closing that ends the slide
    // finishes the item: a banner raised then would announce an item already in the history.
    // The window hides the feed before that closing, so items delivered by it are announced.
    if (IsShowBeforeTransition()) return true;
    const ViewController* window = host::Find<ViewController>();
    return window && window->CurrentAppController() == this && RootUI && RootUI->gameObject()->activeSelf();
}

void NewsAppController::PushNewNewsBanner(const NewsExec& news) {
    NotificationController& banners = host::Require<NotificationController>();
    std::unique_ptr<NewNews_2_NotificationData> banner =
        banners.CreateDataInstance<NewNews_2_NotificationData>(Utility::News);
    if (!banner) return;
    banner->Title = news.title;
    banner->Preview = news.description;
    banners.PushNotification(*banner, news.title);
    notifiId.push_back(news.title);
}

void NewsAppController::OnShowBeforeTransition() {
    if (NewsOperations) {
        NewsOperations->ClearNews();
        host::Log::Info("Before Updating View");
        if (NewsDataManager) {
            const auto stamps = DataBank::StoryCalendar::Stamps("News");
            for (const auto& item : NewsDataManager->NewsData)
                NewsOperations->UpdateNewsUI(item.title, item.description, item.iconPath,
                                             StoryClock::StampAs(stamps, item.title, StoryTime::DayHeading));
        }
        host::Log::Info("After Updating View");
        for (const auto& item : currentlyExecutingNews) {
            NewsOperations->UpdateNewsUI(item->title, item->description, item->iconPath,
                                         StoryClock::NowAs(StoryTime::DayHeading));
            ReadAloud::Notice(item->title + ". " + item->description);
        }
    }
    if (NotificationController* banners = host::Find<NotificationController>())
        for (const std::string& id : notifiId) banners->HideNotification(Utility::News, id);
    notifiId.clear();
    Utility::ScrollTo(scroll, 1);
}

void NewsAppController::OnHide() { FinishPendingNews(); }

void NewsAppController::FinishPendingNews() {
    if (currentlyExecutingNews.empty()) return;
    AppDataManager::DataList written;
    // One step for the whole closing: the items' shown order, their callbacks' changes and the
    // situation ends land together. Each item leaves the pending list before its callback runs,
    // so a callback that throws never makes a later closing run it again.
    DataBank::StoryStep step;
    m_finishing = true;
    std::vector<std::shared_ptr<NewsExec>> kept;  // arrived while the feed slid away
    // A callback may deliver a further item at once; the loop finishes it in this same pass.
    while (!currentlyExecutingNews.empty()) {
        std::shared_ptr<NewsExec> news = currentlyExecutingNews.front();
        currentlyExecutingNews.erase(currentlyExecutingNews.begin());
        if (m_lateArrivals.erase(news.get())) {
            kept.push_back(std::move(news));
            continue;
        }
        written.push_back(std::make_shared<NewsDataDesc>(-1, news->title, news->iconPath, news->description));
        Transcript::Write("news", {{"title", news->title}});
        AppCallbackModule* callbackModule = host::Find<AppCallbackModule>();
        if (!callbackModule) {
            host::Log::Error("NewsAppController: no AppCallbackModule to finish \"" + news->AppExe_Id + "\"");
            continue;
        }
        // One failing item must not take the others' changes down with it, nor stop their turn.
        try {
            callbackModule->Execute(news->appCallback);
        } catch (const std::exception& e) {
            host::Log::Error("NewsAppController: finishing \"" + news->AppExe_Id + "\" failed: " + e.what());
        }
    }
    m_finishing = false;
    currentlyExecutingNews = std::move(kept);
    AppDataManager::SetData(Protocol::NEWS_WRITE_TO_HISTORY, written);
    step.Commit();
    RequestLatestNewsContents();
}

void NewsAppController::RequestLatestNewsContents() {
    auto rows = AppDataManager::RequestData(Protocol::NEWS_GET_LATEST, {std::to_string(NewsObtainedCount)});
    if (NewsDataManager && rows)
        NewsDataManager->AcquiredLatestNewsContent(AppDataManager::Cast<NewsDataDesc>(*rows));
}

void NewsAppController::RequestNewsFromIndex(int fromIndex) {
    auto rows = AppDataManager::RequestData(Protocol::NEWS_GET_FROM_INDEX,
                                            {std::to_string(fromIndex), std::to_string(NewsObtainedCount)});
    if (NewsDataManager && rows)
        NewsDataManager->AppendPreviousNewsContent(AppDataManager::Cast<NewsDataDesc>(*rows));
}

void NewsAppController::RequestNewsFromSituation(int situationId) {
    auto rows =
        AppDataManager::RequestData(Protocol::NEWS_GET_LATEST_BY_SITUATION, {std::to_string(situationId)});
    if (NewsDataManager && rows)
        NewsDataManager->AppendPreviousNewsContent(AppDataManager::Cast<NewsDataDesc>(*rows));
}
