#include "StoryFixture.h"
#include "host/Prefs.h"
#include "host/Random.h"

namespace {

struct SchedulerTest : StoryTest {
    RecordingController* textApp = AddController(Utility::Text);

    void SetUp() override {
        host.runner.Frame();  // the app registers
        clusters->maxInTimeRange = 2;
    }
    void Start(std::vector<int> clusterIds) {
        progress->Init();
        clusters->SetUnfinishedClusterIds(std::move(clusterIds));
        clusters->Init();
    }
    std::vector<int> StartedSituations() const {
        std::vector<int> out;
        for (auto& n : textApp->received) out.push_back(n->Situation_Id);
        return out;
    }
    void FinishLast() { Finish(textApp->received.back()); }
};

TEST_F(SchedulerTest, AProfileWithoutClustersEndsAtOnce) {
    Start({});
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);
    EXPECT_TRUE(textApp->received.empty());
}

TEST_F(SchedulerTest, PlaysTheSocialImpactSituationFirstThenTheOthersAfterThePauseInRandomOrder) {
    AddCluster(1, "10", "11,12,13");
    for (int s : {10, 11, 12, 13}) AddTextSituation(s, "t" + std::to_string(s));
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

TEST_F(SchedulerTest, TheSameSeedPlaysTheSameOrder) {
    AddCluster(1, "10", "11,12,13,14");
    for (int s : {10, 11, 12, 13, 14}) AddTextSituation(s, "t" + std::to_string(s));
    auto play = [&](uint32_t seed) {
        db.Exec("UPDATE Situation SET IsDone = 'False'");
        host::Prefs::SetInt("Ended", 0);
        textApp->received.clear();
        host::Random::Seed(seed);
        Start({1});
        for (int i = 0; i < 5 && host::Prefs::GetInt("Ended") == 0; ++i) {
            FinishLast();
            host.runner.RunFor(2.1);
        }
        return StartedSituations();
    };
    const auto first = play(42);
    EXPECT_EQ(play(42), first);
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

    Start({1, 2, 3});
    EXPECT_EQ(StartedSituations(), std::vector<int>{31});
    EXPECT_EQ(Done("Cluster", 1), "True");
    EXPECT_EQ(Done("Cluster", 2), "True");
    EXPECT_NE(Done("Cluster", 3), "True");
    EXPECT_EQ(clusters->clusterToExecute(), std::vector<int>{3});
}

TEST_F(SchedulerTest, ResumesEverySavedSituationAndMovesOnOnlyWhenAllHaveEnded) {
    AddCluster(1, "10", "11,12");
    for (int s : {10, 11, 12}) AddTextSituation(s, "t" + std::to_string(s));
    host::Storage::WriteAllText(StateLoadingModule::FilePath(),
                                R"({"AppExeIdList":[{"AppExeId":"t10","SitId":10,"ClusterId":1},)"
                                R"({"AppExeId":"t11","SitId":11,"ClusterId":1}]})");
    Start({1});
    ASSERT_EQ(StartedSituations(), (std::vector<int>{10, 11}));
    EXPECT_EQ(textApp->received[0]->Cluster_Id, 1);

    Finish(textApp->received[0]);
    host.runner.RunFor(5);
    EXPECT_EQ(textApp->received.size(), 2u) << "the next situation waits for the other resumed one";

    Finish(textApp->received[1]);
    host.runner.RunFor(2.1);
    EXPECT_EQ(StartedSituations(), (std::vector<int>{10, 11, 12}));
}

TEST_F(SchedulerTest, OfTwoSavedNodesOfOneSituationOnlyTheLaterResumes) {
    AddCluster(1, "10", "11");
    db.Insert("Situation", {{10, "Text", "a1", "False"}});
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
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[{"AppExeId":"a2","SitId":10,"ClusterId":1}]})");

    // Its one end lets the scheduler go on.
    FinishLast();
    host.runner.RunFor(2.1);
    EXPECT_EQ(StartedSituations(), (std::vector<int>{10, 11}));
}

TEST_F(SchedulerTest, APathEndingWithoutEndKeepsTheSituationRunning) {
    AddCluster(1, "10", "11");
    AddTextSituation(10, "t10", "");
    AddTextSituation(11, "t11");
    Start({1});
    FinishLast();
    host.runner.RunFor(5);
    EXPECT_EQ(StartedSituations(), std::vector<int>{10});
    EXPECT_NE(Done("Situation", 10), "True");
    EXPECT_EQ(ProgressFile(), R"({"AppExeIdList":[]})");
}

struct EndingTest : StoryTest {
    void SetUp() override {
        AddProfile(5, "-1", "A,B,C,D", "99");
        host::Prefs::SetInt("Profile", 5);
        profile->Init();
    }
    std::vector<std::vector<std::string>> BankRows() {
        return db.Rows("SELECT Activity, BankImpact FROM BankHistory ORDER BY rowid");
    }
};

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

TEST_F(EndingTest, EndsWithoutTheBankWhenItIsAbsent) {
    host::DestroyImmediate(bank);
    ending->EndPlaythrough();
    EXPECT_TRUE(BankRows().empty());
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);
    EXPECT_TRUE(log.HasError("EndingManager: no bank or profile, the circle's help is not paid"));
}

}  // namespace
