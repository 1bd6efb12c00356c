/*
 * Plays a small story from its shipped database to the ending, with the real modules and only the
 * text, mail and news screens replaced. SetUp writes the database and registers the app scenes; a
 * test may then edit the data before BuildPlayScene creates the modules and app loaders, and
 * PlayUntilEnded runs frames until the Ended preference is 1. Nodes reach an AutoPlayer, which
 * queues them, writes their history and executes their first callback, and that moves the story
 * on. The results are read from the working database, the journal and the transcript's ending
 * event.
 */
#include <deque>

#include "StoryFixture.h"
#include "apps/bank/BankAppController.h"
#include "apps/bank/BankDataManager.h"
#include "apps/circle/TeamAppController.h"
#include "apps/circle/TeamDataManager.h"
#include "database/AppDataManager.h"
#include "database/EmailDataDesc.h"
#include "database/NewsDataDesc.h"
#include "database/Sqlite.h"
#include "database/TextDataDesc.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/World.h"
#include "shell/AppInfoLoading.h"
#include "shell/AppInfoModule.h"
#include "shell/AppSceneLoader.h"
#include "shell/Transcript.h"

namespace {

using Protocol = AppDataManager::Protocol;
using Rows = std::vector<std::vector<std::string>>;

// Plays every node it gets, one per frame, as a player who always takes the first choice: it writes
// what an app shows to the history, then runs callback 0.
class AutoPlayer : public AppController {
public:
    // Static because the players are created inside scene callbacks, where the fixture cannot hand
    // them anything. SetUp points it at the fixture's journal, and it must be set before a player
    // is initialised or given a node.
    static inline std::vector<std::string>* journal = nullptr;
    std::deque<std::shared_ptr<AppExecution>> pending;

    // Only records and queues the node; its callback runs in Update, so the story never advances
    // from inside the delivery call.
    void ExecuteAppExecution(const std::shared_ptr<AppExecution>& node) override {
        journal->push_back("node " + node->AppExe_Id);
        pending.push_back(node);
    }
    void OnShow() override {}
    void OnShowBeforeTransition() override {}
    void OnHide() override {}
    void Init() override { journal->push_back("init " + std::string(Utility::AppName(AppInfo->App))); }

protected:
    void Update() override {
        if (pending.empty()) return;
        // The copied pointer keeps the node alive after it leaves the queue, until its callback
        // has been executed.
        std::shared_ptr<AppExecution> node = pending.front();
        pending.pop_front();
        AppCallbackModule::Instance->Execute(Play(node));
    }

private:
    // Writes the history first and returns the callback without running it, so what was shown is
    // stored before the choice takes effect. The at(0) calls throw if a node offers no choice.
    static AppCallbackPtr Play(const std::shared_ptr<AppExecution>& node) {
        if (auto text = std::dynamic_pointer_cast<TextMsgObj>(node)) {
            AppDataManager::DataList rows;
            // Makes one row per line of the message, so "Hi there\nRent is due" becomes two
            // TextHistory rows. The -1 is not the stored ID: the rows are later read back with IDs
            // 1 to 4.
            for (const auto& line : text->message)
                rows.push_back(std::make_shared<TextDataDesc>(-1, text->speaker, line, text->playerTalking,
                                                              text->Situation_Id));
            AppDataManager::SetData(Protocol::TEXT_WRITE_TO_HISTORY, rows);
            return text->nextText.at(0);
        }
        if (auto mail = std::dynamic_pointer_cast<EmailExecutionObj>(node)) {
            AppDataManager::SetData(
                Protocol::EMAIL_WRITE_TO_HISTORY,
                {std::make_shared<EmailDataDesc>(-1, mail->WithWho, mail->IsPlayerTalking, mail->Subject,
                                                 mail->Content, mail->Situation_Id)});
            return mail->NextEmailCallback.at(0);
        }
        auto news = std::dynamic_pointer_cast<NewsExec>(node);
        AppDataManager::SetData(
            Protocol::NEWS_WRITE_TO_HISTORY,
            {std::make_shared<NewsDataDesc>(-1, news->title, news->iconPath, news->description)});
        return news->appCallback;
    }
};

// Reads the working database as it was left (a FixtureDb would create it afresh).
struct Working {
    // Opens the file on construction, so create a Working only after the start-up has written the
    // database.
    DataBank::Connection db{DbBehaviourModule::WorkingDatabasePath()};
    ::Rows Rows(const std::string& sql) {
        ::Rows out;
        DataBank::Statement st = db.Prepare(sql);
        // Every column is fetched as text, which is why the expected numbers and flags in the
        // tests are strings.
        while (st.Step()) {
            out.emplace_back();
            for (int c = 0; c < st.ColumnCount(); ++c) out.back().push_back(st.Text(c));
        }
        return out;
    }
    std::string Value(const std::string& sql) {
        auto rows = Rows(sql);
        // No row and an empty value both come back as an empty string.
        return rows.empty() ? "" : rows[0][0];
    }
};

// SetUp deliberately stops short of building the play scene, which leaves a test free to change
// the shipped database first.
struct EndToEndTest : ::testing::Test {
    testing_support::HostFixture host;
    testing_support::TempDir assets;
    testing_support::LogCapture log;
    std::vector<std::string> journal;

    void SetUp() override {
        AutoPlayer::journal = &journal;
        host::Storage::SetAppDataPath(assets.path());
        WriteShippedDatabase();
        host::Prefs::SetInt("Profile", 1);
        // PlayUntilEnded waits for this flag to become 1, so it has to start from 0.
        host::Prefs::SetInt("Ended", 0);
        RegisterAppScenes();
    }
    void TearDown() override { AutoPlayer::journal = nullptr; }

    // Two clusters: a text conversation and an e-mail, then a news item and a new circle member.
    void WriteShippedDatabase() {
        testing_support::FixtureDb shipped(assets.File(DbBehaviourModule::database_name));
        shipped.Insert("Profile", {"ID", "Name", "InitialBank", "TeamMember", "Cluster"},
                       {{1, "Mara", "100", "Ann,Bob", "1,2"}});
        // Cluster 1 leads through situations 10 and 11, cluster 2 through 20 and 21. With t1
        // continuing to t2, the nodes are expected in the order t1, t2, m1, n1, t3.
        shipped.Insert("Cluster", {{1, "10", "11", "False"}, {2, "20", "21", "False"}});
        shipped.Insert("Situation", {{10, "Text", "t1", "False"},
                                     {11, "Mail", "m1", "False"},
                                     {20, "News", "n1", "False"},
                                     {21, "Text", "t3", "False"}});
        shipped.Insert("Text",
                       {{1, "t1", "False", "Ann", "Hi there\nRent is due", "t2", "0", "", "0", "0", ""},
                        {2, "t2", "True", "Ann", "I'll pay", "End", "-30", "Rent", "0", "0", ""},
                        {3, "t3", "False", "Cleo", "Count me in", "End", "0", "", "1", "1", "Cleo joins"}});
        shipped.Insert(
            "Mail", {{"m1", 11, "False", "Boss", "Shift", "Come early", "", "End", "0", "", "0", "0", ""}});
        shipped.Insert("News", {{"n1", "Storm", "Roads closed", "storm", "0", "", 0}});
        shipped.Insert("Team", {{1, "Cleo", 1, "hello"}});
    }

    void RegisterAppScenes() {
        for (Utility::App app : {Utility::Text, Utility::Mail, Utility::News}) {
            // The callback captures app by value because it runs when the scene is loaded, long
            // after the loop variable is gone.
            host::SceneManager::Register(std::string(Utility::AppName(app)) + "Scene",
                                         [app] { AddController<AutoPlayer>(app); });
        }
        // Bank and Team get their real controllers and data managers, so the balances and circle
        // members checked later are produced by the code under test.
        host::SceneManager::Register("BankScene", [] {
            auto* c = AddController<BankAppController>(Utility::Bank);
            c->BankDataManager = c->gameObject()->AddComponent<BankDataManager>();
        });
        host::SceneManager::Register("TeamScene", [] {
            auto* c = AddController<TeamAppController>(Utility::Team);
            c->TeamDataManager = c->gameObject()->AddComponent<TeamDataManager>();
        });
    }

    // The play scene: engine modules, the scene loader and one loader component per app.
    void BuildPlayScene() {
        host::Object* modules = host::Object::Create("Modules");
        // The unary plus turns each lambda into a plain function pointer. Every lambda has a type
        // of its own, so without it the braced list would have no common element type and the loop
        // would not compile. The components are added to one object in the order listed.
        for (auto add : {+[](host::Object* o) { o->AddComponent<StateLoadingModule>(); },
                         +[](host::Object* o) { o->AddComponent<Profile>(); },
                         +[](host::Object* o) { o->AddComponent<ClusterModule>()->maxInTimeRange = 1; },
                         +[](host::Object* o) { o->AddComponent<SituationModule>(); },
                         +[](host::Object* o) { o->AddComponent<EndingManager>(); },
                         +[](host::Object* o) { o->AddComponent<AppExecutionModule>(); },
                         +[](host::Object* o) { o->AddComponent<AppCallbackModule>(); },
                         +[](host::Object* o) { o->AddComponent<Initializer>(); },
                         +[](host::Object* o) { o->AddComponent<BankOperations>(); },
                         +[](host::Object* o) { o->AddComponent<TeamOperations>(); },
                         +[](host::Object* o) { o->AddComponent<DbBehaviourModule>(); },
                         +[](host::Object* o) { o->AddComponent<AppInfoModule>(); },
                         +[](host::Object* o) { o->AddComponent<AppSceneLoader>(); }})
            add(modules);
        for (Utility::App app : {Utility::Text, Utility::Mail, Utility::News, Utility::Bank, Utility::Team}) {
            auto* loading = host::Object::Create(std::string(Utility::AppName(app)) + "Loading")
                                ->AddComponent<AppInfoLoading>();
            // The scene name must equal the one given to SceneManager::Register, which for Bank
            // and Team is spelled out as a literal.
            loading->AppInfo = MakeInfo(app, std::string(Utility::AppName(app)) + "Scene");
        }
    }

    bool PlayUntilEnded() {
        // The limit keeps a story that gets stuck from running forever; the caller's ASSERT then
        // reports it.
        return host.runner.RunUntil([] { return host::Prefs::GetInt("Ended") == 1; }, 60);
    }
};

TEST_F(EndToEndTest, ATwoClusterProfileIsPlayedToItsEnding) {
    BuildPlayScene();
    ASSERT_TRUE(PlayUntilEnded());
    host.runner.Frames(2);

    Working working;
    EXPECT_EQ(working.Rows("SELECT ID, IsDone FROM Situation ORDER BY ID"),
              (Rows{{"10", "True"}, {"11", "True"}, {"20", "True"}, {"21", "True"}}));
    EXPECT_EQ(working.Rows("SELECT ID, IsDone FROM Cluster ORDER BY ID"),
              (Rows{{"1", "True"}, {"2", "True"}}));
    EXPECT_EQ(working.Rows("SELECT ID, SitID, IsPlayer, Speaker, Content FROM TextHistory ORDER BY ID"),
              (Rows{{"1", "10", "False", "Ann", "Hi there"},
                    {"2", "10", "False", "Ann", "Rent is due"},
                    {"3", "10", "True", "Ann", "I'll pay"},
                    {"4", "21", "False", "Cleo", "Count me in"}}));
    EXPECT_EQ(working.Rows("SELECT ID, SitID, Speaker, Subject FROM MailHistory"),
              (Rows{{"1", "11", "Boss", "Shift"}}));
    EXPECT_EQ(working.Value("SELECT ShowOrder FROM News WHERE ID = 'n1'"), "1");
    EXPECT_EQ(working.Rows("SELECT Member, Value, Message FROM TeamHistory"),
              (Rows{{"Cleo", "1", "Cleo joins"}}));
    // Ordering by rowid gives the order in which the entries were made: 100 less the rent of 30
    // leaves 70, and the circle's help follows.
    const Rows bankRows =
        working.Rows("SELECT Activity, BankImpact, Balance FROM BankHistory ORDER BY rowid");
    // Fatal on a wrong size, because the lines below index into the rows.
    ASSERT_EQ(bankRows.size(), 2u);
    EXPECT_EQ(bankRows[0], (std::vector<std::string>{"Rent", "-30", "70"}));
    EXPECT_EQ(bankRows[1][0], "Help from your circle: each member chipped in");
    // Cleo joins only in the last situation yet is counted, so the help is worked out after that
    // callback: 3 * 0.55 = 1.65.
    EXPECT_FLOAT_EQ(std::stof(bankRows[1][1]), 3 * 0.55f) << "Ann, Bob and Cleo helped";

    EXPECT_EQ(host::Storage::ReadAllText(StateLoadingModule::FilePath()), R"({"AppExeIdList":[]})");
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);
    EXPECT_TRUE(log.Has("File does not exist, write keelstone.db"));

    // Every app had initialised before the first node arrived, and the nodes came in story order.
    auto firstNode =
        std::find_if(journal.begin(), journal.end(), [](auto& e) { return e.rfind("node", 0) == 0; });
    // Only the three AutoPlayers write to the journal, so Bank and Team do not appear in this
    // count.
    EXPECT_EQ(std::count_if(journal.begin(), firstNode, [](auto& e) { return e.rfind("init", 0) == 0; }), 3);
    EXPECT_EQ(std::vector<std::string>(firstNode, journal.end()),
              (std::vector<std::string>{"node t1", "node t2", "node m1", "node n1", "node t3"}));
}

TEST_F(EndToEndTest, ANewsItemThatEndsTheStoryHasItsMoneyCountedBeforeTheEnding) {
    // The storm news becomes the very last situation, and it costs more than is left.
    {
        // A plain connection keeps the rows SetUp wrote, and the block closes it before the game
        // starts. Swapping the two columns makes cluster 2 run 21 and then 20.
        DataBank::Connection shipped(assets.File(DbBehaviourModule::database_name));
        shipped.Exec("UPDATE Cluster SET SituationSocialImpact = '21', Situation = '20' WHERE ID = 2");
        shipped.Exec("UPDATE News SET BankImpact = '-200', BankSummary = 'Storm repairs' WHERE ID = 'n1'");
    }
    std::vector<nlohmann::json> endings;
    const int sink = Transcript::AddSink([&](const nlohmann::json& line) {
        if (line["event"] == "ending") endings.push_back(line);
    });
    BuildPlayScene();
    // The result is kept so that the sink can be removed before the ASSERT. The sink refers to the
    // local endings vector, and a failing ASSERT returns at once, which would leave the sink
    // registered with a dangling reference.
    const bool ended = PlayUntilEnded();
    Transcript::RemoveSink(sink);
    ASSERT_TRUE(ended);

    Working working;
    const Rows bankRows = working.Rows("SELECT Activity, Balance FROM BankHistory ORDER BY rowid");
    ASSERT_EQ(bankRows.size(), 3u);
    // The rent leaves 70, and the storm's 200 takes that to -130.
    EXPECT_EQ(bankRows[1], (std::vector<std::string>{"Storm repairs", "-130"}));
    EXPECT_EQ(bankRows[2][0], "Help from your circle: each member chipped in");
    ASSERT_EQ(endings.size(), 1u);
    // The ending is judged after the help has been added: -130 + 1.65 = -128.35, still below zero.
    EXPECT_EQ(endings[0]["good"], false) << "the storm left the account below zero";
    EXPECT_EQ(endings[0]["balance"].dump(), "-128.35");
}

// 397 − 888.45 + 489.80 + 3 × 0.55 is exactly $0.00 (summed in floats it would land a hair below
// zero): in whole cents it is a good ending.
TEST_F(EndToEndTest, ABalanceOfExactlyZeroIsAGoodEnding) {
    {
        DataBank::Connection shipped(assets.File(DbBehaviourModule::database_name));
        // The running balance is 397 - 888.45 = -491.45, then +489.80 gives -1.65, which the three
        // shares of 0.55 cancel exactly.
        shipped.Exec("UPDATE Profile SET InitialBank = '397' WHERE ID = 1");
        shipped.Exec("UPDATE Text SET BankImpact = '-888.45' WHERE ID = 't2'");
        shipped.Exec("UPDATE News SET BankImpact = '489.80', BankSummary = 'Storm relief' WHERE ID = 'n1'");
    }
    std::vector<nlohmann::json> endings;
    const int sink = Transcript::AddSink([&](const nlohmann::json& line) {
        if (line["event"] == "ending") endings.push_back(line);
    });
    BuildPlayScene();
    const bool ended = PlayUntilEnded();
    Transcript::RemoveSink(sink);
    ASSERT_TRUE(ended);
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_EQ(endings[0]["good"], true);
    // The exact text also rules out a negative zero, which would be written as "-0.0".
    EXPECT_EQ(endings[0]["balance"].dump(), "0.0");
}

TEST_F(EndToEndTest, AnEndedGameReachesTheEndingAgainWithoutFurtherHelp) {
    BuildPlayScene();
    ASSERT_TRUE(PlayUntilEnded());

    host::World::Reset();  // the player quits and starts the play scene again
    // Drops the first run's entries, so a node found below must have been delivered after the
    // restart.
    journal.clear();
    BuildPlayScene();
    // Ended is still 1 from the first run, so waiting for it would prove nothing; a fixed number
    // of frames is run instead.
    host.runner.Frames(10);

    Working working;
    // The rent and the single help payment. A third row would mean that the circle had paid again
    // on the second ending.
    EXPECT_EQ(working.Value("SELECT COUNT(*) FROM BankHistory"), "2");
    EXPECT_TRUE(log.Has("File Exists _ keelstone.db"));
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](auto& e) { return e.rfind("node", 0) == 0; }),
              0);
}

}  // namespace
