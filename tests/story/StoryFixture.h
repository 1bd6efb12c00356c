#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "host/Object.h"
#include "host/Storage.h"
#include "shell/AppController.h"
#include "shell/AppInfo.h"
#include "story/AppCallbackModule.h"
#include "story/AppExecutionModule.h"
#include "story/ClusterModule.h"
#include "story/DbBehaviourModule.h"
#include "story/EndingManager.h"
#include "story/Initializer.h"
#include "story/Profile.h"

// An app that records what reaches it. `journal`, when set, is shared with listeners so a test
// can see the order of everything that happened.
class RecordingController : public AppController {
public:
    std::vector<std::shared_ptr<AppExecution>> received;
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onInit;
    std::function<void(const std::shared_ptr<AppExecution>&)> onNode;
    int inits = 0;

    void ExecuteAppExecution(const std::shared_ptr<AppExecution>& node) override {
        received.push_back(node);
        if (journal) journal->push_back("app:" + node->AppExe_Id);
        if (onNode) onNode(node);
    }
    void OnShow() override {}
    void OnShowBeforeTransition() override {}
    void OnHide() override {}
    void Init() override {
        ++inits;
        if (onInit) onInit();
    }
};

inline std::shared_ptr<AppInfo> MakeInfo(Utility::App app, std::string scene = "") {
    auto info = std::make_shared<AppInfo>();
    info->App = app;
    info->AppName = std::string(Utility::AppName(app));
    info->SceneName = std::move(scene);
    return info;
}

// A controller on its own object; it registers at its first frame.
template <class T = RecordingController>
T* AddController(Utility::App app, const std::string& name = "") {
    auto* controller = host::Object::Create(name.empty() ? std::string(Utility::AppName(app)) + "App" : name)
                           ->AddComponent<T>();
    controller->SetAppInfo(MakeInfo(app));
    return controller;
}

// The whole play scene's engine on the modules object. The database module is switched off so its
// start-up does not run; tests call Init themselves.
class StoryTest : public EngineTest {
protected:
    ClusterModule* clusters = modules->AddComponent<ClusterModule>();
    EndingManager* ending = modules->AddComponent<EndingManager>();
    AppExecutionModule* executions = modules->AddComponent<AppExecutionModule>();
    AppCallbackModule* callbacks = modules->AddComponent<AppCallbackModule>();
    Profile* profile = modules->AddComponent<Profile>();
    Initializer* initializer = modules->AddComponent<Initializer>();
    DbBehaviourModule* database = AddDisabled<DbBehaviourModule>();

    template <class T>
    T* AddDisabled() {
        T* c = modules->AddComponent<T>();
        c->SetEnabled(false);
        return c;
    }

    std::string ProgressFile() const { return host::Storage::ReadAllText(StateLoadingModule::FilePath()); }

    void AddProfile(int id, const std::string& bankAmount, const std::string& members,
                    const std::string& clusterList) {
        db.Insert("Profile", {"ID", "Name", "InitialBank", "TeamMember", "Cluster"},
                  {{id, "P" + std::to_string(id), bankAmount, members, clusterList}});
    }
    void AddCluster(int id, const std::string& social, const std::string& rest,
                    const std::string& done = "False") {
        db.Insert("Cluster", {{id, social, rest, done}});
    }
    // A text situation of one node, whose Next is "End" unless given.
    void AddTextSituation(int id, const std::string& first, const std::string& next = "End",
                          const std::string& done = "False") {
        db.Insert("Situation", {{id, "Text", first, done}});
        AddText(first, next);
    }
    void AddText(const std::string& id, const std::string& next, const std::string& content = "hello",
                 const std::string& bankImpact = "0", const std::string& bankSummary = "") {
        db.Insert("Text", {{1, id, "False", "Ann", content, next, bankImpact, bankSummary, "0", "0", ""}});
    }
    std::string Done(const std::string& table, int id) {
        return db.Value("SELECT IsDone FROM " + table + " WHERE ID = " + std::to_string(id));
    }
    // Takes callback `index` of the node, as an app does when the node is over.
    void Finish(const std::shared_ptr<AppExecution>& node, size_t index = 0) {
        auto text = std::dynamic_pointer_cast<TextMsgObj>(node);
        ASSERT_TRUE(text) << "not a text node";
        ASSERT_LT(index, text->nextText.size());
        callbacks->Execute(text->nextText[index]);
    }
};
