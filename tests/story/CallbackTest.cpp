/*
 * Covers the callback event and the modules that execute story nodes. Listeners are stored with an
 * argument under the pair of target and operation, and look it up themselves when invoked. The
 * later tests use a recording controller and a shared journal to fix the order of events: the next
 * node starts first, then the listeners run, and the progress file changes once the path is
 * complete.
 */
#include <any>
#include <stdexcept>

#include "StoryFixture.h"

namespace {

// Reads its argument back by its own address and operation name. A missing argument is journaled
// as "(none)", so it shows up in the comparison.
struct Target {
    std::vector<std::string>* journal;
    void Run(const EventData& data) {
        auto arg = data.GetEventData<std::string>(this, "Run");
        journal->push_back(arg ? *arg : "(none)");
    }
};

TEST(EventDataTest, KeepsOneArgumentPerListenerKeyedByTargetAndOperation) {
    std::vector<std::string> journal;
    Target a{&journal}, b{&journal};
    AppCallbackEvent event;
    event.AddListener(AppCallbackEvent::Make(&a, "Run", &Target::Run), std::string("for a"));
    event.AddListener(AppCallbackEvent::Make(&b, "Run", &Target::Run), std::string("for b"));
    event.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"for a", "for b"}));

    // Same target, other operation: another key.
    EXPECT_EQ(event.Args().GetEventData<std::string>(&a, "Other"), std::nullopt);
    EXPECT_EQ(event.Args().GetEventData<std::string>(&b, "Run"), "for b");
    // The key is found but holds a string. Asking for the wrong type throws, whereas an unknown
    // key gives an empty result.
    EXPECT_THROW(event.Args().GetEventData<int>(&a, "Run"), std::bad_any_cast);
}

TEST(EventDataTest, ASecondAddOfTheSameListenerFailsKeepsTheFirstArgumentAndRunsTwice) {
    std::vector<std::string> journal;
    Target a{&journal};
    AppCallbackEvent event;
    event.AddListener(AppCallbackEvent::Make(&a, "Run", &Target::Run), std::string("first"));
    // The call throws because the key is taken, yet the listener itself has been added. Invoke
    // therefore runs it twice, and both runs find the single stored argument, "first".
    EXPECT_THROW(event.AddListener(AppCallbackEvent::Make(&a, "Run", &Target::Run), std::string("second")),
                 std::invalid_argument);
    event.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "first"}));
}

class Probe : public host::Component {
public:
    int calls = 0;
    void Hit(const EventData&) { ++calls; }
};

TEST(EventDataTest, AListenerWhoseObjectWasDestroyedIsSkippedWithAnErrorLine) {
    testing_support::HostFixture host;
    testing_support::LogCapture log;
    host::Object* object = host::Object::Create("Probe");
    Probe* probe = object->AddComponent<Probe>();
    AppCallbackEvent event;
    // Hit ignores its data, so the 0 is just some argument to store.
    event.AddListener(AppCallbackEvent::Make(probe, "Hit", &Probe::Hit), 0);
    // This destroys the component with its object. From here on probe must not be read, which is
    // why the test looks at the log and not at calls.
    host::DestroyImmediate(object);
    event.Invoke();
    EXPECT_TRUE(log.HasError("Listener target is gone: Hit"));
}

struct CallbackTest : StoryTest {
    std::vector<std::string> journal;
    // Created while the fixture is constructed, before SetUp, so that the frame run there can
    // register it.
    RecordingController* textApp = AddController(Utility::Text);

    void SetUp() override {
        host.runner.Frame();  // the app registers
        // The controller writes into the same journal as the listeners, which makes their relative
        // order visible.
        textApp->journal = &journal;
        progress->Init();
    }
    // A listener that writes its own argument to the journal.
    struct Step {
        std::vector<std::string>* journal;
        // Dereferences the result without a check, so a Step has to be added together with a
        // string argument.
        void Run(const EventData& data) { journal->push_back(*data.GetEventData<std::string>(this, "Run")); }
    };
};

TEST_F(CallbackTest, StartsTheNextNodeBeforeAnyListenerRuns) {
    Step first{&journal}, second{&journal};
    auto next = std::make_shared<TextMsgObj>();
    next->AppExe_Id = "t2";
    auto cb = std::make_shared<AppCallback>();
    cb->AppExecution = next;
    cb->CallbackFuntion.AddListener(AppCallbackEvent::Make(&first, "Run", &Step::Run),
                                    std::string("listener 1"));
    cb->CallbackFuntion.AddListener(AppCallbackEvent::Make(&second, "Run", &Step::Run),
                                    std::string("listener 2"));

    // The node's entry, "app:t2", must come ahead of both listeners, and the listeners must keep
    // the order in which they were added.
    callbacks->Execute(cb);

    EXPECT_EQ(journal, (std::vector<std::string>{"app:t2", "listener 1", "listener 2"}));
}

TEST_F(CallbackTest, AnEmptyCallbackDoesNothing) {
    callbacks->Execute(std::make_shared<AppCallback>());
    EXPECT_TRUE(journal.empty());
    // Not even an empty progress file may be written when there is neither a node nor a listener.
    EXPECT_FALSE(host::Storage::Exists(StateLoadingModule::FilePath()));
}

TEST_F(CallbackTest, ANodeForAnAppWithoutControllerIsLoggedAndStaysSaved) {
    auto mail = std::make_shared<EmailExecutionObj>();
    mail->AppExe_Id = "m1";
    mail->Situation_Id = 4;
    mail->Cluster_Id = 2;
    // The node is saved although nothing can show it. That keeps the player's place, since saved
    // nodes resume at the next start.
    executions->Execute(mail);
    EXPECT_TRUE(
        log.HasError("AppExecutionModule: no app controller for Mail; node \"m1\" stays saved and resumes at "
                     "the next start"));
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[{"AppExeId":"m1","SitId":4,"ClusterId":2}]})");

    // A null node is reported and otherwise ignored; it does not throw.
    executions->Execute(nullptr);
    EXPECT_TRUE(log.HasError("AppExecutionModule: no node to start"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(CallbackTest, ARunningPathSavesTheNextNodeBeforeItDropsTheFinishedOne) {
    auto n1 = std::make_shared<TextMsgObj>();
    n1->AppExe_Id = "t1";
    n1->Situation_Id = 3;
    n1->Cluster_Id = 1;
    auto n2 = std::make_shared<TextMsgObj>();
    n2->AppExe_Id = "t2";
    n2->Situation_Id = 3;
    n2->Cluster_Id = 1;
    auto cb = std::make_shared<AppCallback>();
    cb->AppExecution = n2;
    // The finish listener is told through its argument which node to drop, here n1, so it does not
    // mistake the newly started n2 for the finished one.
    cb->CallbackFuntion.AddListener(progress->FinishCurrentStateListener(),
                                    StateLoadingModule::FinishArg(n1));
    n1->nextText = {cb};

    executions->Execute(n1);
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1}]})");

    // The whole path is one step: while it runs the file still names the finished node, and it
    // changes once, to the next node alone.
    std::string fileWhenNextArrived;
    // The hook reads the file at the moment t2 reaches its controller, between the start of the
    // next node and the finish listener. Until the path ends the file names t1, so the saved place
    // is never empty.
    textApp->onNode = [&](auto&) { fileWhenNextArrived = ProgressFile(); };
    callbacks->Execute(n1->nextText[0]);
    EXPECT_EQ(fileWhenNextArrived, R"({"AppExeIdList":[{"AppExeId":"t1","SitId":3,"ClusterId":1}]})");
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[{"AppExeId":"t2","SitId":3,"ClusterId":1}]})");
}

}  // namespace
