#include "StoryFixture.h"
#include "database/StorageTrouble.h"
#include "database/StoryStep.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "host/Storage.h"
#include "shell/Transcript.h"
#include "start/StartingPageControl.h"

namespace {

struct SchedulerTest : StoryTest {
    RecordingController* textApp = AddController(Utility::Text);

    void SetUp() override {
        host.runner.Frame();  // the app registers
        // The pause between situations is two seconds here, which is why the tests step 1.9 and
        // then 0.2, or 2.1 at once.
        clusters->maxInTimeRange = 2;
    }
    void Start(std::vector<int> clusterIds) {
        // Saved progress is read first, because clusters->Init starts situations at once and must
        // already know which nodes to resume.
        progress->Init();
        clusters->SetUnfinishedClusterIds(std::move(clusterIds));
        clusters->Init();
    }
    std::vector<int> StartedSituations() const {
        std::vector<int> out;
        for (auto& n : textApp->received) out.push_back(n->Situation_Id);
        return out;
    }
    // Needs at least one received node, since back() on an empty list is undefined.
    void FinishLast() { Finish(textApp->received.back()); }
};

TEST_F(SchedulerTest, AProfileWithoutClustersEndsAtOnce) {
    // No frame is run after this, so the ending has to be reached within Init itself.
    Start({});
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);
    EXPECT_TRUE(textApp->received.empty());
}

TEST_F(SchedulerTest, PlaysTheSocialImpactSituationFirstThenTheOthersAfterThePauseInRandomOrder) {
    AddCluster(1, "10", "11,12,13");
    for (int s : {10, 11, 12, 13}) AddTextSituation(s, "t" + std::to_string(s));
    // The seed makes a failure repeatable; the assertions do not depend on the order it gives.
    host::Random::Seed(7);

    Start({1});
    ASSERT_EQ(StartedSituations(), std::vector<int>{10}) << "the first situation starts within Init";

    for (int round = 0; round < 3; ++round) {
        FinishLast();
        const size_t before = textApp->received.size();
        host.runner.RunFor(1.9);
        EXPECT_EQ(textApp->received.size(), before) << "started before the pause was over";
        host.runner.RunFor(0.2);
        ASSERT_EQ(textApp->received.size(), before + 1);
    }
    const std::vector<int> started = StartedSituations();
    // The first entry, situation 10, was checked above. The rest is sorted because its order is
    // random and what counts is that each one played once.
    std::vector<int> sorted(started.begin() + 1, started.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 0);

    // The last situation of the last cluster: cluster done and the ending at once.
    FinishLast();
    EXPECT_EQ(Done("Cluster", 1), "True");
    for (int s : {10, 11, 12, 13}) EXPECT_EQ(Done("Situation", s), "True");
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);
}

// The order of a cluster comes from the seed kept with the game, so a restart during any pause
// (the shared random source starting afresh) goes on with the situations the uninterrupted game
// would have played, whatever --seed the restart gets.
TEST_F(SchedulerTest, ARestartDuringAPausePlaysTheOrderOfTheUninterruptedGame) {
    AddCluster(1, "10", "11,12,13,14,15");
    for (int s : {10, 11, 12, 13, 14, 15}) AddTextSituation(s, "t" + std::to_string(s));
    auto play = [&](int restartAfter) {
        db.Exec("UPDATE Situation SET IsDone = 'False'");
        db.Exec("UPDATE Cluster SET IsDone = 'False'");
        host::Prefs::SetInt("Ended", 0);
        textApp->received.clear();
        host::Random::Seed(7);
        Start({1});
        for (int i = 0; i < 6 && host::Prefs::GetInt("Ended") == 0; ++i) {
            FinishLast();
            if (i + 1 == restartAfter) {
                host.runner.RunFor(1);
                host::DestroyImmediate(clusters);
                clusters = modules->AddComponent<ClusterModule>();
                clusters->maxInTimeRange = 2;
                host::Random::Seed(1234);
                Start({1});
            }
            host.runner.RunFor(2.1);
        }
        return StartedSituations();
    };
    const std::vector<int> uninterrupted = play(0);
    ASSERT_EQ(uninterrupted.size(), 6u);
    ASSERT_EQ(uninterrupted[0], 10);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("restart after " + std::to_string(k) + " situations");
        EXPECT_EQ(play(k), uninterrupted);
    }
}

// A crafted database nesting a situation's condition without end: the situation is skipped as
// one whose condition does not read, and the story goes on.
TEST_F(SchedulerTest, ASituationWhoseConditionNestsWithoutEndIsSkipped) {
    AddCluster(1, "10", "11");
    AddTextSituation(10, "t10");
    AddTextSituation(11, "t11");
    db.Insert("SituationCondition", {{10, std::string(100000, '(') + "a == 0" + std::string(100000, ')')}});
    Start({1});
    EXPECT_EQ(Done("Situation", 10), "True");
    host.runner.RunFor(2.1);
    EXPECT_EQ(StartedSituations(), std::vector<int>{11});
    EXPECT_TRUE(log.Contains("the condition nests deeper than 64 levels at 64"));
}

TEST_F(SchedulerTest, SkipsAChainOfFinishedClustersWithoutAPause) {
    AddCluster(1, "10", "11");
    AddCluster(2, "20", "21");
    AddCluster(3, "30", "31");
    AddTextSituation(10, "t10", "End", "True");
    AddTextSituation(11, "t11", "End", "True");
    AddTextSituation(20, "t20", "End", "True");
    AddTextSituation(21, "t21", "End", "True");
    AddTextSituation(30, "t30", "End", "True");
    AddTextSituation(31, "t31");

    // Clusters 1 and 2 are wholly done and so is the first situation of cluster 3, so 31 must
    // start within this call, with no time run.
    Start({1, 2, 3});
    EXPECT_EQ(StartedSituations(), std::vector<int>{31});
    EXPECT_EQ(Done("Cluster", 1), "True");
    EXPECT_EQ(Done("Cluster", 2), "True");
    EXPECT_NE(Done("Cluster", 3), "True");
    // Skipped clusters have left the list, and the one being played stays on it until it is done.
    EXPECT_EQ(clusters->clusterToExecute(), std::vector<int>{3});
}

TEST_F(SchedulerTest, ResumesEverySavedSituationAndMovesOnOnlyWhenAllHaveEnded) {
    AddCluster(1, "10", "11,12");
    for (int s : {10, 11, 12}) AddTextSituation(s, "t" + std::to_string(s));
    // Two situations of one cluster are saved, which leaves 12 as the only one still to begin.
    host::Storage::WriteAllText(StateLoadingModule::FilePath(),
                                R"({"AppExeIdList":[{"AppExeId":"t10","SitId":10,"ClusterId":1},)"
                                R"({"AppExeId":"t11","SitId":11,"ClusterId":1}]})");
    Start({1});
    ASSERT_EQ(StartedSituations(), (std::vector<int>{10, 11}));
    EXPECT_EQ(textApp->received[0]->Cluster_Id, 1);

    Finish(textApp->received[0]);
    // Five seconds is well past the two-second pause, so the silence shows that situation 11 is
    // being waited for.
    host.runner.RunFor(5);
    EXPECT_EQ(textApp->received.size(), 2u) << "the next situation waits for the other resumed one";

    Finish(textApp->received[1]);
    host.runner.RunFor(2.1);
    EXPECT_EQ(StartedSituations(), (std::vector<int>{10, 11, 12}));
}

TEST_F(SchedulerTest, OfTwoSavedNodesOfOneSituationOnlyTheLaterResumes) {
    AddCluster(1, "10", "11");
    db.Insert("Situation", {{10, "Text", "a1", "False"}});
    // a1 leads to a2, so the two saved entries below are steps on one path, with a2 the further
    // one.
    AddText("a1", "a2");
    AddText("a2", "End");
    AddTextSituation(11, "t11");
    // A crash between the two writes of one path: a2 was saved, a1 not yet removed.
    host::Storage::WriteAllText(StateLoadingModule::FilePath(),
                                R"({"AppExeIdList":[{"AppExeId":"a1","SitId":10,"ClusterId":1},)"
                                R"({"AppExeId":"a2","SitId":10,"ClusterId":1}]})");
    Start({1});
    ASSERT_EQ(textApp->received.size(), 1u);
    EXPECT_EQ(textApp->received[0]->AppExe_Id, "a2");
    // The dropped a1 has left the file too, so another start would find a single entry.
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[{"AppExeId":"a2","SitId":10,"ClusterId":1}]})");

    // Its one end lets the scheduler go on.
    FinishLast();
    host.runner.RunFor(2.1);
    EXPECT_EQ(StartedSituations(), (std::vector<int>{10, 11}));
}

TEST_F(SchedulerTest, APathEndingWithoutEndKeepsTheSituationRunning) {
    AddCluster(1, "10", "11");
    // An empty Next finishes the path without the word End.
    AddTextSituation(10, "t10", "");
    AddTextSituation(11, "t11");
    Start({1});
    FinishLast();
    host.runner.RunFor(5);
    EXPECT_EQ(StartedSituations(), std::vector<int>{10});
    EXPECT_NE(Done("Situation", 10), "True");
    // The node itself is finished and gone from the progress, even though its situation stays
    // open.
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[]})");
}

// A node that leads to itself, or two that lead to each other with no choice between, would play
// for ever: the way back is refused as the situation loads, and taking it ends the situation.
struct LoopTest : SchedulerTest {
    void PlayIntoTheLoop(const std::vector<std::pair<std::string, std::string>>& texts) {
        AddCluster(1, "10", "11");
        db.Insert("Situation", {{10, "Text", "a", "False"}});
        for (auto& [id, next] : texts) AddText(id, next);
        AddTextSituation(11, "after");
        Start({1});
        ASSERT_EQ(StartedSituations(), std::vector<int>{10});
        EXPECT_EQ(log.Count("Situation 10 loops back to Text a; that way ends the situation"), 1);
        auto node = textApp->received.back();
        for (size_t i = 1; i < texts.size(); ++i) {
            node = std::dynamic_pointer_cast<TextMsgObj>(node)->nextText[0]->AppExecution;
            ASSERT_TRUE(node);
        }
        Finish(node);
        host.runner.RunFor(2.1);
        EXPECT_EQ(Done("Situation", 10), "True");
        EXPECT_EQ(textApp->received.back()->AppExe_Id, "after");
    }
};

TEST_F(LoopTest, ANodeLeadingToItselfEndsItsSituation) { PlayIntoTheLoop({{"a", "a"}}); }

TEST_F(LoopTest, TwoNodesLeadingToEachOtherEndTheirSituation) { PlayIntoTheLoop({{"a", "b"}, {"b", "a"}}); }

// A saved node that cannot be played is named for what it is, and the start page offers no
// Continue into the same notice again.
TEST_F(SchedulerTest, ASavedNodeThatCannotBePlayedIsNamedAndNotOfferedAgain) {
    AddCluster(1, "10", "11");
    db.Insert("Situation", {{10, "Text", "a1", "False"}});
    AddText("a1", "a2");
    AddText("a2", "gone");  // a text that is not there
    AddTextSituation(11, "t11");
    host::Storage::WriteAllText(StateLoadingModule::FilePath(),
                                R"({"AppExeIdList":[{"AppExeId":"a2","SitId":10,"ClusterId":1}]})");
    ASSERT_TRUE(StartingPageControl::GameExists());
    Start({1});
    EXPECT_TRUE(DataBank::StorageTrouble::Fatal());
    EXPECT_EQ(DataBank::StorageTrouble::Message(),
              "Your saved game stops at a part of the story that cannot be played, so it cannot go on. "
              "Choose New game to play again.");
    EXPECT_TRUE(host::Storage::Exists(DbBehaviourModule::WorkingDatabasePath()));  // nothing set aside
    EXPECT_FALSE(StartingPageControl::GameExists());
    DataBank::StorageTrouble::ResetForTest();
}

// "End" after other entries in a Next list ends the situation on that way, and only on it.
TEST_F(SchedulerTest, EndAnywhereInANextListEndsTheSituationOnThatWay) {
    AddCluster(1, "10", "11");
    db.Insert("Situation", {{10, "Text", "q", "False"}});
    AddText("q", "yes,End");
    AddText("yes", "End", "Yes!");
    AddTextSituation(11, "after");
    Start({1});
    auto question = std::dynamic_pointer_cast<TextMsgObj>(textApp->received.back());
    ASSERT_EQ(question->nextText.size(), 2u);
    ASSERT_TRUE(question->nextText[0] && question->nextText[1]);
    EXPECT_EQ(question->nextText[0]->AppExecution->AppExe_Id, "yes");
    EXPECT_FALSE(question->nextText[1]->AppExecution);
    Finish(question, 1);
    host.runner.RunFor(2.1);
    EXPECT_EQ(Done("Situation", 10), "True");
    EXPECT_EQ(StartedSituations(), (std::vector<int>{10, 11}));
}

struct EndingTest : StoryTest {
    void SetUp() override {
        // Four names in the circle, which is the number the help is multiplied by.
        AddProfile(5, "-1", "A,B,C,D", "99");
        host::Prefs::SetInt("Profile", 5);
        profile->Init();
    }
    std::vector<std::vector<std::string>> BankRows() {
        return db.Rows("SELECT Activity, BankImpact FROM BankHistory ORDER BY rowid");
    }
};

// Thousands of changes of a few cents each, with the bank app holding only its newest page: the
// story's balance, the ending's decision and the bank's label all land on the exact cent.
TEST_F(EndingTest, ALifeOfFiveThousandBankChangesEndsOnTheExactBalance) {
    AddProfile(6, "0", "A,B,C,D", "99");
    db.Exec("DELETE FROM StoryState");  // a new game of its own profile
    host::Prefs::SetInt("Profile", 6);
    profile->Init();
    {
        DataBank::StoryStep step;  // one commit, as a long life's many steps would leave it
        for (int i = 0; i < 5000; ++i) profile->ChangeBalance(i % 2 ? 7 : -10, "Coffee");
        step.Commit();
    }
    // 2,500 × −$0.10 + 2,500 × $0.07: a float sum of these drifts by whole cents.
    EXPECT_EQ(profile->getAmountInBank(), -7500);
    EXPECT_EQ(db.Value("SELECT Balance FROM BankHistory ORDER BY rowid DESC LIMIT 1"), "-75");
    profile->ChangeBalance(7280, "Refund");
    // The circle's help of 4 × $0.55 brings it to exactly $0.00: a good ending.
    nlohmann::json heard;
    int sink = Transcript::AddSink([&](const nlohmann::json& line) {
        if (line["event"] == "ending") heard = line;
    });
    ending->EndPlaythrough();
    Transcript::RemoveSink(sink);
    EXPECT_EQ(profile->getAmountInBank(), 0);
    EXPECT_EQ(heard["good"], true);
    EXPECT_EQ(heard["balance"].dump(), "0.0");
}

TEST_F(EndingTest, TheCircleHelpsOnceWithPointFiftyFivePerMember) {
    ending->EndPlaythrough();
    EXPECT_EQ(
        BankRows(),
        (std::vector<std::vector<std::string>>{{"Help from your circle: each member chipped in", "2.2"}}));
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);

    ending->EndPlaythrough();  // a later start of an ended game
    EXPECT_EQ(BankRows().size(), 1u);
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);
}

TEST_F(EndingTest, PreferencesSayingTheGameEndedDoNotTakeTheHelpAway) {
    host::Prefs::SetInt("Ended", 1);
    ending->EndPlaythrough();
    EXPECT_EQ(
        BankRows(),
        (std::vector<std::vector<std::string>>{{"Help from your circle: each member chipped in", "2.2"}}));
}

// The ledger lies below the apps: the help is paid with the bank app gone, and the ending is
// decided on the balance it leaves.
TEST_F(EndingTest, TheHelpIsPaidWithoutTheBankApp) {
    host::DestroyImmediate(bank);
    ending->EndPlaythrough();
    EXPECT_EQ(
        BankRows(),
        (std::vector<std::vector<std::string>>{{"Help from your circle: each member chipped in", "2.2"}}));
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);
}

}  // namespace
