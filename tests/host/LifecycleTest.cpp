/*
 * Pins down the order in which components receive their callbacks, and what destroying objects
 * does at awkward moments. Recorder components append to one shared list while the test activates,
 * reparents or destroys objects and runs frames, and the list is then compared with the exact
 * sequence expected. The later tests plug an action into OnDestroyDoes, so that one teardown
 * starts another from inside. The recurring rule is that each component gets its OnDisable and
 * OnDestroy once, whatever the nesting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/Object.h"
#include "host/World.h"

using host::Object;

namespace {

// Shared by the Recorders, so that the order across different objects can be seen. It outlives a
// single test and has to be emptied between them.
std::vector<std::string> events;

class Recorder : public host::Component {
public:
    explicit Recorder(std::string tag) : m_tag(std::move(tag)) {}

protected:
    void Awake() override { events.push_back(m_tag + ".Awake"); }
    void OnEnable() override { events.push_back(m_tag + ".OnEnable"); }
    void Start() override { events.push_back(m_tag + ".Start"); }
    void Update() override { events.push_back(m_tag + ".Update"); }
    void OnDisable() override { events.push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { events.push_back(m_tag + ".OnDestroy"); }

private:
    std::string m_tag;
};

class LifecycleTest : public ::testing::Test {
protected:
    // Runs after the fixture's members are built, so events left by an earlier test, its teardown
    // included, are gone before the body starts.
    void SetUp() override { events.clear(); }
    testing_support::HostFixture host;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, ComponentOnActiveObjectAwakesAndEnablesAtOnceThenStartsBeforeItsFirstUpdate) {
    Object* o = Object::Create("o");
    o->AddComponent<Recorder>("a");
    EXPECT_EQ(events, (Events{"a.Awake", "a.OnEnable"}));
    host.runner.Frames(2);
    // Start is held back until the first frame and comes once; the second frame adds only an
    // Update.
    EXPECT_EQ(events, (Events{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnlyWhenActivated) {
    Object* parent = Object::Create("parent");
    parent->SetActive(false);
    Object* child = Object::Create("child", parent);
    child->AddComponent<Recorder>("c");
    host.runner.Frame();
    EXPECT_TRUE(events.empty());

    parent->SetActive(true);
    EXPECT_EQ(events, (Events{"c.Awake", "c.OnEnable"}));
    // Switched off and on before any frame has run: Awake is not repeated, OnEnable is, and the
    // Start still owed comes once, in the first frame.
    parent->SetActive(false);
    parent->SetActive(true);
    host.runner.Frame();
    EXPECT_EQ(events, (Events{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(LifecycleTest, ActiveInHierarchyNeedsEveryAncestorActive) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b", a);
    Object* c = Object::Create("c", b);
    b->SetActive(false);
    // activeSelf reports only the object's own flag, which switching off b does not touch.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    b->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameWhileDestroyImmediateActsAtOnce) {
    Object* keep = Object::Create("keep");
    Object* later = Object::Create("later");
    Object* now = Object::Create("now");
    later->AddComponent<Recorder>("later");
    now->AddComponent<Recorder>("now");
    struct Killer : host::Component {
        Object* later;
        Object* now;
        std::vector<std::string> seen;  // what each Update found right after its two calls
        void Update() override {
            // Refs are taken before the calls, because the raw pointer to now must not be followed
            // once DestroyImmediate returns. A Ref turns false when its target is gone.
            host::Ref<Object> laterRef(later), nowRef(now);
            host::Destroy(later);
            host::DestroyImmediate(now);
            seen.push_back(
                std::string(laterRef && later->isDestroyed() ? "later pending" : "later not pending") +
                (nowRef ? ", now kept" : ", now gone"));
        }
    };
    // Killer joins after both Recorders, yet the order checks below need its Update to run before
    // the one on later; keep is the object created first.
    auto* k = keep->AddComponent<Killer>();
    k->later = later;
    k->now = now;
    host::Ref<Object> laterRef(later), nowRef(now);
    events.clear();
    host.runner.Frame();
    EXPECT_EQ(k->seen, std::vector<std::string>{"later pending, now gone"});
    EXPECT_FALSE(nowRef);
    EXPECT_FALSE(laterRef);
    // "now" went during Killer's Update; "later" ran its own Update first, then went at frame end.
    auto pos = [](const std::string& e) {
        // An event that never came gets the position past the end. The first comparison would
        // therefore pass without later.Update, but the second would then fail, since nothing ranks
        // after the end.
        return std::find(events.begin(), events.end(), e) - events.begin();
    };
    EXPECT_LT(pos("now.OnDestroy"), pos("later.Update"));
    EXPECT_LT(pos("later.Update"), pos("later.OnDestroy"));
}

TEST_F(LifecycleTest, AnExceptionInOneUpdateDoesNotStopTheOthers) {
    struct Thrower : host::Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    testing_support::LogCapture log;
    Object::Create("t")->AddComponent<Thrower>();
    Object::Create("r")->AddComponent<Recorder>("r");
    // Two frames, so the test shows both that the exception is contained within a frame and that
    // the next frame runs as usual.
    host.runner.Frames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "r.Update"), 2);
    EXPECT_TRUE(log.HasError("Exception in Update: boom"));
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : host::Component {
        bool done = false;
        void Update() override {
            // Without this guard the second frame would add another Recorder and the exact list
            // below would not match.
            if (done) return;
            done = true;
            gameObject()->AddComponent<Recorder>("late");
        }
    };
    Object::Create("s")->AddComponent<Spawner>();
    host.runner.Frame();
    // Awake and OnEnable run inside AddComponent, even in the middle of an Update. Start and
    // Update wait for the next frame, although the object itself is already being updated.
    EXPECT_EQ(events, (Events{"late.Awake", "late.OnEnable"}));
    host.runner.Frame();
    EXPECT_EQ(events, (Events{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, FindsChildrenByNameAndPathAndKeepsSiblingOrder) {
    Object* root = Object::Create("root");
    Object* a = Object::Create("a", root);
    Object* b = Object::Create("b", root);
    Object* deep = Object::Create("deep", b);
    // FindChild is given a direct child's name, Find a slash-separated path below root, and
    // FindDeep the bare name of a grandchild. A path with a missing part gives null.
    EXPECT_EQ(root->FindChild("b"), b);
    EXPECT_EQ(root->Find("b/deep"), deep);
    EXPECT_EQ(root->Find("b/missing"), nullptr);
    EXPECT_EQ(root->FindDeep("deep"), deep);
    EXPECT_EQ(deep->Path(), "root/b/deep");
    // Moving b to the front pushes a from index 0 to index 1.
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
}

TEST_F(LifecycleTest, ReparentingIntoAnInactiveParentDisables) {
    Object* off = Object::Create("off");
    off->SetActive(false);
    Object* o = Object::Create("o");
    o->AddComponent<Recorder>("o");
    events.clear();
    o->SetParent(off);
    // The flag of o itself is unchanged; the inactive new parent alone is enough to bring
    // OnDisable.
    EXPECT_EQ(events, (Events{"o.OnDisable"}));
    EXPECT_EQ(off->GetChild(0), o);
}

}  // namespace

namespace {

struct Phases : host::Component {
    // Filled in after AddComponent returns, when Awake has already run but Start has not. Start
    // and the later callbacks may use it; an Awake could not.
    std::vector<std::string>* out;
    void Start() override {
        out->push_back("Start");
        // Runs Loop up to its first wait at once, so the routine is already parked on NextFrame
        // when the first Update comes.
        StartRoutine(Loop());
    }
    void Update() override { out->push_back("Update"); }
    void OnDestroy() override { out->push_back("OnDestroy"); }
    host::Routine Loop() {
        co_await host::NextFrame();
        out->push_back("routine");
        co_await host::EndOfFrame();
        out->push_back("end of frame");
        // Only marks the object; its OnDestroy follows the end-of-frame step but still precedes
        // the render of the same frame.
        host::Destroy(gameObject());
    }
};

// The first frame gives input, Start, Update, render. The second resumes the routine after Update,
// runs its end-of-frame part, destroys the object and renders last.
TEST(FrameOrder, InputStartUpdateRoutinesEndOfFrameDestroyRender) {
    testing_support::HostFixture host;
    std::vector<std::string> out;
    host::World::Get().inputHook = [&] { out.push_back("input"); };
    host::World::Get().renderHook = [&] { out.push_back("render"); };
    Object::Create("p")->AddComponent<Phases>()->out = &out;
    host.runner.Frames(2);
    EXPECT_EQ(out, (std::vector<std::string>{"input", "Start", "Update", "render", "input", "Update",
                                             "routine", "end of frame", "OnDestroy", "render"}));
}

}  // namespace

namespace {

TEST(Destruction, AnAwakeThatDestroysItsOwnObjectAtOnceIsSafe) {
    testing_support::HostFixture host;
    struct SelfDestruct : host::Component {
        void Awake() override { host::DestroyImmediate(gameObject()); }
    };
    Object* o = Object::Create("doomed");
    host::Ref<Object> ref(o);
    // Awake runs inside this call, so object and component are gone when it returns, and the
    // returned pointer must not be used. The frame afterwards checks that nothing still tries to
    // start the component.
    o->AddComponent<SelfDestruct>();
    EXPECT_FALSE(ref);
    host.runner.Frame();
}

}  // namespace

namespace {

// What a careless OnDestroy can do to the tree that is being torn down around it.
struct OnDestroyDoes : host::Component {
    // May stay empty, in which case OnDestroy does nothing.
    std::function<void()> act;
    void OnDestroy() override {
        if (act) act();
    }
};

TEST_F(LifecycleTest, AnOnDestroyThatDestroysASiblingComponentEndsEachComponentOnce) {
    Object* o = Object::Create("o");
    auto* killer = o->AddComponent<OnDestroyDoes>();
    auto* victim = o->AddComponent<Recorder>("victim");
    o->AddComponent<Recorder>("after");
    // The killer was added first, so victim disappears while the components of o are still being
    // torn down. It must not be ended a second time, and the one behind it must not be skipped.
    killer->act = [victim] { host::DestroyImmediate(victim); };
    events.clear();
    host::DestroyImmediate(o);
    EXPECT_EQ(events, (Events{"victim.OnDisable", "victim.OnDestroy", "after.OnDisable", "after.OnDestroy"}));
}

TEST_F(LifecycleTest, AnOnDestroyThatDestroysASiblingChildEndsEachChildOnce) {
    Object* parent = Object::Create("parent");
    Object* first = Object::Create("first", parent);
    Object* second = Object::Create("second", parent);
    Object* third = Object::Create("third", parent);
    parent->AddComponent<Recorder>("parent");
    // Removes the next sibling while the parent's children are being taken down. The third child
    // must still be reached, and the parent's own components end after all the children.
    first->AddComponent<OnDestroyDoes>()->act = [second] { host::DestroyImmediate(second); };
    second->AddComponent<Recorder>("second");
    third->AddComponent<Recorder>("third");
    host::Ref<Object> ref(parent);
    events.clear();
    host::DestroyImmediate(parent);
    EXPECT_FALSE(ref);
    EXPECT_EQ(events, (Events{"second.OnDisable", "second.OnDestroy", "third.OnDisable", "third.OnDestroy",
                              "parent.OnDisable", "parent.OnDestroy"}));
}

TEST_F(LifecycleTest, AnOnDestroyThatDestroysItsOwnParentTakesTheWholeBranch) {
    Object* parent = Object::Create("parent");
    Object* child = Object::Create("child", parent);
    parent->AddComponent<Recorder>("parent");
    // Starts a second teardown, from above, of a branch whose child is already being destroyed.
    // The child's Recorder is still alive at that point, and it must end once, before the
    // parent's.
    child->AddComponent<OnDestroyDoes>()->act = [parent] { host::DestroyImmediate(parent); };
    child->AddComponent<Recorder>("child");
    host::Ref<Object> parentRef(parent), childRef(child);
    events.clear();
    host::DestroyImmediate(child);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(events, (Events{"child.OnDisable", "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}));
}

TEST_F(LifecycleTest, AComponentDestroyedAloneMayTakeItsObjectWithIt) {
    Object* o = Object::Create("o");
    auto* killer = o->AddComponent<OnDestroyDoes>();
    o->AddComponent<Recorder>("other");
    killer->act = [o] { host::DestroyImmediate(o); };
    host::Ref<Object> ref(o);
    events.clear();
    // Destroys the component alone, at the end of the frame. That is why other still gets its
    // Start and Update before the killer's OnDestroy takes the whole object away.
    host::Destroy(killer);
    host.runner.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(events, (Events{"other.Start", "other.Update", "other.OnDisable", "other.OnDestroy"}));
}

TEST_F(LifecycleTest, ResettingTheWorldEndsEveryObjectOnceEvenWhenOnDestroyDestroysOrCreates) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    // Acts on the world during its own reset: b goes before the reset has reached it, and a new
    // root appears that the reset must also end. Hence the checks for no roots left and one
    // OnDestroy each.
    a->AddComponent<OnDestroyDoes>()->act = [b] {
        host::DestroyImmediate(b);
        Object::Create("made while tearing down")->AddComponent<Recorder>("late");
    };
    b->AddComponent<Recorder>("b");
    events.clear();
    host::World::Reset();
    EXPECT_TRUE(host::World::Get().Roots().empty());
    EXPECT_EQ(std::count(events.begin(), events.end(), "b.OnDestroy"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "late.OnDestroy"), 1);
}

}  // namespace
