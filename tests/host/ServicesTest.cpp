/*
 * Exercises the services that the rest of the host builds on: scenes, preferences, file storage,
 * asset reads, random numbers, opening addresses, and the registries of classes and resources.
 * Most of the tests share a fixture with its own data folder and a runner, whose Frame call
 * carries out the work that was put off, so the checks before and after it show when a result may
 * appear. Several services are reached through static members that outlive a test, which is why
 * some tests set or clear them on the way in or out. Two scene tests at the end cover a builder
 * that throws and a root that destroys another.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "host/Assets.h"
#include "host/Browser.h"
#include "host/ClassRegistry.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Random.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/Storage.h"
#include "host/World.h"

using host::Object;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so frames run and files written in one test
    // do not carry over through this member.
    testing_support::HostFixture host;
};

bool HasRoot(const std::string& name) {
    for (Object* r : host::World::Get().Roots())
        if (r->name() == name) return true;
    return false;
}

TEST_F(ServicesTest, AdditiveSceneIsNotDoneInTheFrameItWasRequestedButLater) {
    host::SceneManager::Register("Extra", [] { Object::Create("extra-root"); });
    struct Requester : host::Component {
        std::shared_ptr<host::AsyncOperation> op;
        void Update() override {
            // The guard keeps it to a single request; without it the second Update would ask again
            // and replace the operation under test.
            if (!op) op = host::SceneManager::LoadSceneAsync("Extra", true);
        }
    };
    auto* r = Object::Create("req")->AddComponent<Requester>();
    host.runner.Frame();  // Start, then Update requests the load
    ASSERT_TRUE(r->op);
    EXPECT_FALSE(r->op->isDone);
    EXPECT_FALSE(HasRoot("extra-root"));
    host.runner.Frame();
    EXPECT_TRUE(r->op->isDone);
    EXPECT_TRUE(HasRoot("extra-root"));
    EXPECT_TRUE(HasRoot("req"));
    EXPECT_TRUE(host::SceneManager::IsLoaded("Extra"));
}

TEST_F(ServicesTest, ReplacingTheSceneKeepsOnlySurvivingObjects) {
    host::SceneManager::Register("A", [] {
        Object::Create("a-root");
        host::DontDestroyOnLoad(Object::Create("keeper"));
    });
    host::SceneManager::Register("B", [] { Object::Create("b-root"); });
    // BuildNow takes effect within the call, while LoadScene waits for the frame to end. That is
    // why "a-root" can still be found straight after the request for "B".
    host::SceneManager::BuildNow("A", false);
    host::SceneManager::LoadScene("B");
    EXPECT_TRUE(HasRoot("a-root"));  // replacement happens at the end of the frame
    host.runner.Frame();
    EXPECT_FALSE(HasRoot("a-root"));
    EXPECT_TRUE(HasRoot("keeper"));
    EXPECT_TRUE(HasRoot("b-root"));
    EXPECT_EQ(host::SceneManager::ActiveScene(), "B");
}

TEST_F(ServicesTest, PreferencesReadZeroUnsetAndSurviveARestart) {
    EXPECT_EQ(host::Prefs::GetInt("Profile"), 0);
    host::Prefs::SetInt("Profile", 3);
    host::Prefs::SetInt("Ended", 1);
    // Drops what is held in memory, so the values read next have to come from prefs.json, as they
    // would after a restart.
    host::Prefs::Reload();
    EXPECT_EQ(host::Prefs::GetInt("Profile"), 3);
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);
    EXPECT_TRUE(std::filesystem::exists(host.data.File("prefs.json")));
}

// Preferences that cannot be read never stop a launch: they are kept aside once, a fresh file
// takes their place, and every key reads as unset.
TEST_F(ServicesTest, UnreadablePreferencesAreSetAsideAndRebuilt) {
    testing_support::LogCapture log;
    const std::string path = host.data.File("prefs.json");
    // Each text fails in its own way. A parser that called itself for each bracket would run out
    // of stack on the first two, so depth has to end in an ordinary error. The third still shows
    // "Profile": 3 before it breaks off, yet -1 is expected: nothing is taken from a file that is
    // only partly readable.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"nested a million deep",
         "{\"Profile\":" + std::string(1000000, '[') + std::string(1000000, ']') + "}"},
        {"an array a million deep", std::string(1000000, '[')},
        {"cut short", "{\"Profile\": 3, \"End"},
        {"not an object", "[3]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the copy set aside in the previous round, so the one compared below must come
        // from this round.
        std::filesystem::remove(path + ".broken");
        host::Storage::WriteAllText(path, c.text);
        host::Prefs::Reload();
        // Cleared after Reload and before GetInt: the message expected below therefore has to come
        // from the first lookup, which is when the file is read.
        log.Clear();
        EXPECT_EQ(host::Prefs::GetInt("Profile", -1), -1);
        EXPECT_TRUE(log.Contains("Preferences could not be read ("));
        EXPECT_EQ(host::Storage::ReadAllText(path + ".broken"), c.text);
        // The second pass reads the file that took the broken one's place. The key is still unset,
        // but now nothing is logged.
        host::Prefs::Reload();
        log.Clear();
        EXPECT_EQ(host::Prefs::GetInt("Profile", -1), -1);
        EXPECT_TRUE(log.Texts().empty()) << "the rebuilt file reads";
    }
    // 99999999999 lies above 2147483647, the largest 32-bit int, so that key reads as its default.
    // The file as a whole stays valid: "Ended" still gives 1, and the nested "Grouped" does not
    // get in the way.
    host::Storage::WriteAllText(path, R"({"Profile": 99999999999, "Ended": 1, "Grouped": {"a": [1]}})");
    host::Prefs::Reload();
    EXPECT_EQ(host::Prefs::GetInt("Profile", -1), -1) << "beyond an int";
    EXPECT_EQ(host::Prefs::GetInt("Ended"), 1);
}

TEST_F(ServicesTest, ACrashBeforeTheRenameLeavesTheOldFileIntact) {
    std::string path = host.data.File("StateLoading.json");
    host::Storage::WriteAllText(path, "old");
    // The switch works for one write: the second write of "new" succeeds though nothing here turns
    // it off again.
    host::Storage::failBeforeRenameForTest = true;
    EXPECT_THROW(host::Storage::WriteAllText(path, "new"), std::runtime_error);
    EXPECT_EQ(host::Storage::ReadAllText(path), "old");
    host::Storage::WriteAllText(path, "new");
    EXPECT_EQ(host::Storage::ReadAllText(path), "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(ServicesTest, AssetReadsCompleteAtALaterFrameAndStayInsideTheAssetsFolder) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets.File("news_pic"));
    host::Storage::WriteAllText(assets.File("news_pic/storm.png"), "PNG");
    host::Storage::WriteAllText(host.data.File("secret"), "no");
    host::Storage::SetAppDataPath(assets.path());

    struct Case {
        std::string name;
        bool ok;
    };
    // The order matters, since reads[i] belongs to cases[i] and two checks name their entry by
    // number. The fourth name goes down one folder and up two, so looking at the start of a name
    // alone would not catch it.
    std::vector<Case> cases = {{"news_pic/storm.png", true},
                               {"missing.db", false},
                               {"../secret", false},
                               {"news_pic/../../secret", false},
                               {"/etc/passwd", false}};
    std::vector<std::shared_ptr<host::AssetRequest>> reads;
    for (auto& c : cases) reads.push_back(host::Assets::Read(host::Assets::Url(c.name)));
    auto foreign = host::Assets::Read("file:///etc/passwd");
    // Even a file that exists is not delivered in the frame that asked for it, so callers have to
    // wait for isDone.
    EXPECT_FALSE(reads[0]->isDone);
    host.runner.Frame();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(reads[i]->isDone);
        EXPECT_EQ(reads[i]->error.empty(), cases[i].ok);
        EXPECT_EQ(!reads[i]->bytes.empty(), cases[i].ok);
    }
    EXPECT_NE(reads[2]->error.find("leaves the assets folder"), std::string::npos);
    EXPECT_FALSE(foreign->error.empty());
}

TEST_F(ServicesTest, SeededRandomIsReproducible) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(host::Random::Range(0, 100));
        return v;
    };
    host::Random::Seed(42);
    auto a = draw();
    // Seeding again restarts the sequence; without this line the second 20 draws would simply
    // continue the first.
    host::Random::Seed(42);
    EXPECT_EQ(draw(), a);
    for (int i = 0; i < 200; ++i) {
        // The upper bound is left out, so Range(3, 5) gives 3 or 4. An empty range such as
        // Range(7, 7) gives its lower bound.
        int x = host::Random::Range(3, 5);
        EXPECT_TRUE(x == 3 || x == 4);
    }
    EXPECT_EQ(host::Random::Range(7, 7), 7);
}

TEST_F(ServicesTest, BrowserOpensOnlyWebAndMailAddresses) {
    std::vector<std::string> opened;
    // Stands in for the system's browser and records what would have been opened. It refers to a
    // local vector, so it must be taken out again before the test ends.
    host::Browser::launcher = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    testing_support::LogCapture log;
    // The first three pass. The others fail on their scheme, on a line break inside the address,
    // or, for "https:", because nothing follows the scheme.
    for (std::string url :
         {"https://example.org/a?b=c", "http://x.y", "mailto:someone@example.org", "file:///etc/passwd",
          "javascript:alert(1)", "https://x.y/\nrm", "ftp://x", "https:"})
        host::Browser::OpenURL(url);
    host::Browser::launcher = nullptr;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a?b=c", "http://x.y",
                                                "mailto:someone@example.org"}));
    EXPECT_TRUE(log.Contains("Refusing to open the address \"file:///etc/passwd\""));
}

struct Base {
    virtual ~Base() = default;
    virtual int Id() const = 0;
};
struct Derived : Base {
    int Id() const override { return 7; }
};

TEST_F(ServicesTest, ClassRegistryAndResourcesFindWhatWasRegistered) {
    host::ClassRegistry<Base>::Register<Derived>("Derived");
    ASSERT_TRUE(host::ClassRegistry<Base>::Create("Derived"));
    EXPECT_EQ(host::ClassRegistry<Base>::Create("Derived")->Id(), 7);
    EXPECT_EQ(host::ClassRegistry<Base>::Create("Nope"), nullptr);

    // The registry is shared, so it is emptied first to make the count of one below exact, and
    // emptied again at the end.
    host::Resources::Clear();
    host::Resources::Register("/Resources/Notifications/Text",
                              {"MessageFrom", [](Object* p) { return Object::Create("MessageFrom", p); }});
    host::Resources::Register("/Resources/Other", {"X", nullptr});
    // LoadAll takes in what lies in folders below the one named: the entry was registered under
    // ".../Notifications/Text". "Other" stays out, so its null builder is not called.
    auto all = host::Resources::LoadAll("/Resources/Notifications");
    ASSERT_EQ(all.size(), 1u);
    Object* made = host::Instantiate(all[0], Object::Create("parent"));
    EXPECT_EQ(made->name(), "MessageFrom");
    EXPECT_EQ(made->parent()->name(), "parent");
    host::Resources::Clear();
}

}  // namespace

namespace {

TEST(SceneFailures, UnknownOrFailingScenesStillFinishWithAnError) {
    testing_support::HostFixture host;
    testing_support::LogCapture log;
    host::SceneManager::Register("Broken", [] { throw std::runtime_error("no layout"); });
    // A name that was not registered finishes within the call, with its error set. "Broken" is
    // known, so it finishes only once the frames have run its builder.
    auto unknown = host::SceneManager::LoadSceneAsync("Nowhere", true);
    auto broken = host::SceneManager::LoadSceneAsync("Broken", true);
    EXPECT_TRUE(unknown->isDone);
    EXPECT_FALSE(unknown->error.empty());
    host.runner.Frames(2);
    EXPECT_TRUE(broken->isDone);
    EXPECT_NE(broken->error.find("no layout"), std::string::npos);
    EXPECT_TRUE(log.Contains("Scene 'Broken' failed to build: no layout"));
}

}  // namespace

namespace {

TEST(SceneReplacement, ARootThatFreesAnotherRootWhenItGoesIsSafe) {
    testing_support::HostFixture host;
    // Its destructor destroys a second root while the scene is being cleared, so the list of roots
    // changes under whoever walks it. The Ref is asked first because "made" may already be gone by
    // then.
    struct Owner : host::Component {
        host::Ref<Object> made;
        ~Owner() override {
            if (Object* o = made.Get()) host::DestroyImmediate(o);
        }
    };
    host::SceneManager::Register("A", [] {
        auto* owner = Object::Create("owner")->AddComponent<Owner>();
        owner->made = Object::Create("made");
    });
    host::SceneManager::Register("B", [] { Object::Create("b"); });
    host::SceneManager::BuildNow("A", false);
    // Replacing "A" must remove both of its roots, each of them once, and leave "b" alone.
    host::SceneManager::BuildNow("B", false);
    ASSERT_EQ(host::World::Get().Roots().size(), 1u);
    EXPECT_EQ(host::World::Get().Roots()[0]->name(), "b");
}

}  // namespace
