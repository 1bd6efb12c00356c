/*
 * Checks how the story modules start from the database, the preferences and the saved progress. A
 * typical test inserts its rows and sets the preference first, then calls Init by hand and looks
 * at the resulting state, the log or the nodes an app received. That order matters, because Init
 * is where the modules pick up what was stored. Apps join in through the frame runner: a
 * controller registers at its first frame, so running a frame before or after Init decides which
 * start-up path is tested. The last test needs only a bare host world and leaves the story modules
 * out.
 */
#include "StoryFixture.h"
#include "apps/circle/TeamAppController.h"
#include "apps/circle/TeamDataManager.h"
#include "host/Prefs.h"
#include "host/Scene.h"
#include "host/World.h"
#include "story/ProfileInfo.h"

namespace {

// Something the initialiser can start, recording the order in a shared journal.
class JournalInit : public host::Component, public Initializable {
public:
    // Not owned; it points at a vector local to the test. Init uses it unchecked, so it has to be
    // set before the initialiser runs.
    std::vector<std::string>* journal = nullptr;
    void Init() override { journal->push_back(gameObject()->name()); }
};

struct StartupTest : StoryTest {};

TEST_F(StartupTest, TheInitialiserReportsMissingEntriesAndStillStartsTheRest) {
    std::vector<std::string> journal;
    auto make = [&](const char* name) {
        auto* c = host::Object::Create(name)->AddComponent<JournalInit>();
        c->journal = &journal;
        return c;
    };
    JournalInit* first = make("first");
    JournalInit* last = make("last");
    // A component that is not Initializable: the entry is present but has nothing to start, which
    // is a different failure from the null entry.
    host::Component* plain = host::Object::Create("plain")->AddComponent<host::Component>();
    initializer->initializable = {first, nullptr, plain, last};

    initializer->Init();

    EXPECT_EQ(journal, (std::vector<std::string>{"first", "last"}));
    // The number in the message is the position in the list: the null sits at 1 and the plain
    // component at 2.
    EXPECT_TRUE(log.HasError("initializable[1]Not found"));
    EXPECT_TRUE(log.HasError("initializable[2] Init Script Not found"));
}

TEST_F(StartupTest, ModulesSharingOneObjectAreEachStartedOnce) {
    // Profile, StateLoadingModule and ClusterModule all live on `modules` here.
    AddProfile(1, "10", "Ann", "99");
    // Profile 1 lists cluster 99, and no cluster row is inserted, so the scheduler has nothing to
    // run and sets Ended to 1.
    host::Prefs::SetInt("Profile", 1);
    initializer->initializable = {profile, progress, clusters};
    initializer->Init();
    EXPECT_TRUE(profile->Initialized());
    EXPECT_TRUE(progress->StateLoaded());
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1) << "the scheduler ran: no clusters, so the game ended";
}

TEST_F(StartupTest, WithNoConfiguredOrderTheProfileAndProgressComeBeforeTheScheduler) {
    AddProfile(1, "10", "Ann", "1");
    // Cluster 1 names situations 10 and 11, so a node of either could be sent; the saved progress
    // below points at t10 alone.
    AddCluster(1, "10", "11");
    AddTextSituation(10, "t10");
    AddTextSituation(11, "t11");
    host::Prefs::SetInt("Profile", 1);
    host::Storage::WriteAllText(StateLoadingModule::FilePath(),
                                R"({"AppExeIdList":[{"AppExeId":"t10","SitId":10,"ClusterId":1}]})");
    RecordingController* textApp = AddController(Utility::Text);
    // The text app registers in this frame. Without it there would be no registered app to receive
    // the node during Init.
    host.runner.Frame();

    initializer->Init();

    // Stops the test on a wrong count, because the next line indexes the first element.
    ASSERT_EQ(textApp->received.size(), 1u) << "the scheduler saw the saved node and the cluster list";
    EXPECT_EQ(textApp->received[0]->AppExe_Id, "t10");
}

TEST_F(StartupTest, TheProfileReadsItsRowChosenInThePreferences) {
    AddProfile(1, "10", "Ann", "1");
    AddProfile(2, "150", "Ann,Bob", "4,5");
    host::Prefs::SetInt("Profile", 2);
    profile->Init();
    EXPECT_EQ(profile->ProfileId(), 2);
    // The row holds whole units and the profile answers in cents: "150" becomes 150 * 100 = 15000.
    EXPECT_EQ(profile->defaultBankAmt(), 15000);
    EXPECT_EQ(profile->defaultTeamMembers(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(clusters->clusterToExecute(), (std::vector<int>{4, 5}));
}

// The saved game owns its life: preferences naming another profile, or none that exists, neither
// switch it nor end it; they are put right from the save, with one line saying so.
TEST_F(StartupTest, TheSavedGameKeepsItsProfileWhateverThePreferencesSay) {
    AddProfile(1, "10", "Ann", "1");
    AddProfile(5, "150", "Ann,Bob", "4,5");
    host::Prefs::SetInt("Profile", 1);
    profile->Init();  // the new game keeps its profile
    // 5 has a row of its own and 99 has none; both must lead to the same result.
    for (int edited : {5, 99}) {
        SCOPED_TRACE(edited);
        host::Prefs::SetInt("Profile", edited);
        // Drops the lines of the previous round, so the count below covers this round only.
        log.Clear();
        profile->Init();
        EXPECT_EQ(profile->ProfileId(), 1);
        // Profile 1's "10" gives 1000 cents; 15000 here would mean that profile 5's row had been
        // read.
        EXPECT_EQ(profile->defaultBankAmt(), 1000);
        EXPECT_EQ(clusters->clusterToExecute(), (std::vector<int>{1}));
        EXPECT_EQ(host::Prefs::GetInt("Profile"), 1);
        EXPECT_TRUE(log.HasError("The preferences name profile " + std::to_string(edited) +
                                 "; the saved game is profile 1's and goes on"));
        // The preference was already put back to 1, so this second Init finds nothing to report
        // and the count stays at one.
        profile->Init();
        EXPECT_EQ(log.Count("The preferences name profile " + std::to_string(edited) +
                            "; the saved game is profile 1's and goes on"),
                  1);
    }
    // With the preferences wiped, the id can only come from the saved game. Asking for it also
    // writes the preference back, which the last check relies on.
    host::Prefs::DeleteAll();
    EXPECT_EQ(Profile::StoredProfileId(), 1);
    EXPECT_EQ(host::Prefs::GetInt("Profile"), 1);
}

TEST_F(StartupTest, AnAppThatRegistersBeforeTheProfileRunsItsInitRightAfterProfileInit) {
    AddProfile(1, "150", "Ann", "99");
    host::Prefs::SetInt("Profile", 1);
    RecordingController* bankApp = AddController(Utility::Bank);
    // A value the balance cannot have here, so it shows if onInit never ran.
    Money::Cents seen = -1;
    // Reads the balance from inside the app's own Init; getting 15000 proves that the profile's
    // row was loaded before the app was initialised.
    bankApp->onInit = [&] { seen = profile->getAmountInBank(); };

    host.runner.Frame();  // registers now, before the database start-up is done
    EXPECT_EQ(Utility::GetAppController(Utility::Bank), bankApp);
    // Registered, but its Init is held back until the profile is ready.
    EXPECT_EQ(bankApp->inits, 0);

    profile->Init();
    EXPECT_EQ(bankApp->inits, 1);
    EXPECT_EQ(seen, 15000);

    // An app that registers later initialises at once.
    RecordingController* late = AddController(Utility::Mail);
    host.runner.Frame();
    EXPECT_EQ(late->inits, 1);
    EXPECT_EQ(bankApp->inits, 1);
}

// The members come from the circle's rows in the working database, never from the circle app's
// page; a save written before repeated joins were refused reads each member once.
TEST_F(StartupTest, CircleMembersFollowTheCirclesRowsOldestFirst) {
    struct Case {
        const char* name;
        std::string initial;
        std::vector<std::pair<std::string, std::string>> activities;
        std::vector<std::string> expected;
    };
    // The sign decides, not the size: -2 takes one "Ann" out of "Ann,Bob,Ann", the first, and
    // leaves Bob, Ann. Someone who rejoins goes to the end of the list.
    const Case cases[] = {
        {"join twice, leave once", "Bob", {{"Ann", "1"}, {"Ann", "1"}, {"Ann", "-1"}}, {"Bob"}},
        {"join, leave, join", "Bob", {{"Ann", "1"}, {"Ann", "-1"}, {"Ann", "1"}}, {"Bob", "Ann"}},
        {"leaving when absent", "Bob", {{"Ann", "-1"}}, {"Bob"}},
        {"zero changes nothing", "Bob", {{"Ann", "0"}}, {"Bob"}},
        {"first occurrence leaves", "Ann,Bob,Ann", {{"Ann", "-2"}}, {"Bob", "Ann"}},
    };
    // The app's page says otherwise; it is not asked.
    auto* teamApp = host::Object::Create("Circle")->AddComponent<TeamAppController>();
    teamApp->TeamDataManager = teamApp->gameObject()->AddComponent<TeamDataManager>();
    teamApp->TeamDataManager->TeamData.emplace_back("Zed", 1, "", 1);
    int profileId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh id per case, 1 to 5, keeps the profile rows apart.
        AddProfile(++profileId, "0", c.initial, "99");
        host::Prefs::SetInt("Profile", profileId);
        profile->Init();
        // Each case is a new game of its own profile.
        db.Exec("DELETE FROM StoryState");
        // Joins left by the previous case would otherwise count towards this one.
        db.Exec("DELETE FROM TeamHistory");
        for (auto& [member, value] : c.activities)
            db.Insert("TeamHistory", {"Member", "Value", "Message"}, {{member, value, ""}});
        // The activity rows were inserted after Init, so this also shows that members are worked
        // out from the table when asked for.
        EXPECT_EQ(profile->getTeamMembers(), c.expected);
        EXPECT_EQ(profile->getNumberOfMembers(), int(c.expected.size()));
    }
}

TEST(ProfileInfoTest, TheFirstHolderSurvivesTheSceneChangeAndLaterCopiesRemoveThemselves) {
    testing_support::HostFixture host;
    DataBank::ProfileEntity chosen;
    chosen.SetField(DataBank::ProfileEntity::Name, "Mara");
    // The scene brings its own holder, so loading it creates a second one beside the survivor.
    host::SceneManager::Register("Play", [] { host::Object::Create("Holder")->AddComponent<ProfileInfo>(); });

    ProfileInfo* first = host::Object::Create("Holder")->AddComponent<ProfileInfo>();
    first->SetProfile(chosen);
    host.runner.Frame();
    host::SceneManager::LoadScene("Play");
    // The scene change and the removal of the copy get two frames to finish before anything is
    // checked.
    host.runner.Frames(2);

    EXPECT_EQ(ProfileInfo::Instance, first);
    EXPECT_EQ(ProfileInfo::Instance->ProfileEntity().GetField(DataBank::ProfileEntity::Name), "Mara");
    int holders = 0;
    // The comparison adds 1 for a root with that name and 0 otherwise.
    for (host::Object* root : host::World::Get().Roots()) holders += root->name() == "Holder";
    EXPECT_EQ(holders, 1);
}

}  // namespace
