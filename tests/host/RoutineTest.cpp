/*
 * Checks how coroutine routines run on a component: when each kind of wait resumes, what ends a
 * routine early, and when its captured state is freed. The routines are free functions that write
 * their progress to an Owner's log, which the tests compare after running a chosen number of
 * frames. StartRoutine runs the first step at once; everything after a wait needs the runner to
 * advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/Object.h"
#include "host/Time.h"
#include "host/World.h"

using host::Object;
using host::Routine;

namespace {

// Routines hold their Owner by raw pointer, which works because a routine ends when its owner is
// destroyed.
struct Owner : host::Component {
    std::vector<std::string> log;
};

class RoutineTest : public ::testing::Test {
protected:
    // Must stay declared before obj and owner, whose initialisers already create things in the
    // host's world.
    testing_support::HostFixture host;
    Object* obj = Object::Create("owner");
    Owner* owner = obj->AddComponent<Owner>();
};

Routine Steps(Owner* o) {
    o->log.push_back("first");
    // Resumes in the first frame, and the end-of-frame wait after it finishes in that same frame,
    // so both entries carry the number 1.
    co_await host::NextFrame();
    o->log.push_back("second frame " + std::to_string(host::Time::frameCount));
    co_await host::EndOfFrame();
    o->log.push_back("end of frame " + std::to_string(host::Time::frameCount));
}

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutineAndTheRestFollowsFrames) {
    owner->StartRoutine(Steps(owner));
    EXPECT_EQ(owner->log, std::vector<std::string>{"first"});
    host.runner.Frame();
    EXPECT_EQ(owner->log, (std::vector<std::string>{"first", "second frame 1", "end of frame 1"}));
}

Routine Wait(Owner* o, float s) {
    co_await host::Seconds(s);
    o->log.push_back("waited");
}

TEST_F(RoutineTest, SecondsCountScaledGameTime) {
    host::Time::timeScale = 2;
    owner->StartRoutine(Wait(owner, 1.0f));
    host.runner.Frames(29);  // 29/60 s of real time = 0.97 s of game time
    EXPECT_TRUE(owner->log.empty());
    // Now 31 frames, or 31/30 s = 1.03 s of game time. The exact mark at 30 frames is stepped
    // over, so rounding cannot decide the result.
    host.runner.Frames(2);
    EXPECT_EQ(owner->log, std::vector<std::string>{"waited"});
}

Routine Forever(Owner* o) {
    while (true) {
        o->log.push_back("tick");
        co_await host::NextFrame();
    }
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerEndsItsRoutines) {
    auto handle = owner->StartRoutine(Forever(owner));
    host.runner.Frame();
    obj->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    obj->SetActive(true);
    host.runner.Frames(3);
    EXPECT_EQ(owner->log.size(), 2u);  // the first step and one frame; reactivation does not revive it

    Object* other = Object::Create("other");
    auto* o2 = other->AddComponent<Owner>();
    auto h2 = o2->StartRoutine(Forever(o2));
    host::DestroyImmediate(other);
    EXPECT_FALSE(h2.IsRunning());
    // Runs one more frame to check that nothing resumes a routine whose owner no longer exists.
    host.runner.Frame();
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
    auto a = owner->StartRoutine(Forever(owner));
    auto b = owner->StartRoutine(Wait(owner, 0.05f));
    owner->StopRoutine(a);
    // Five frames are about 0.083 s, enough for the 0.05 s wait. The single tick came from the
    // first step, before the stop.
    host.runner.Frames(5);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(owner->log, (std::vector<std::string>{"tick", "waited"}));
}

Routine Child(Owner* o) {
    o->log.push_back("child starts");
    co_await host::NextFrame();
    o->log.push_back("child ends");
}

Routine Parent(Owner* o) {
    o->log.push_back("parent starts");
    // Awaiting a Routine directly runs its first step at once and resumes the parent in the frame
    // in which the child ends. Further down, the parent waits on the handle of a separately
    // started routine instead.
    co_await Child(o);
    o->log.push_back("parent goes on");
    auto other = o->StartRoutine(Wait(o, 0.1f));
    co_await other;
    o->log.push_back("parent done");
}

TEST_F(RoutineTest, ARoutineAwaitsAnotherRoutine) {
    owner->StartRoutine(Parent(owner));
    EXPECT_EQ(owner->log, (std::vector<std::string>{"parent starts", "child starts"}));
    host.runner.Frame();
    EXPECT_EQ(owner->log.back(), "parent goes on");
    host.runner.RunFor(0.2);
    EXPECT_EQ(owner->log.back(), "parent done");
}

TEST_F(RoutineTest, StoppingTheParentStopsTheChildItWaitsFor) {
    auto h = owner->StartRoutine(Parent(owner));
    owner->StopRoutine(h);
    host.runner.Frames(3);
    // Had the child survived its parent, "child ends" would have appeared in the first frame.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"parent starts", "child starts"}));
}

Routine Throws(Owner* o) {
    o->log.push_back("before");
    // Puts the throw into a later frame, so it arises in the frame loop and not inside the
    // StartRoutine call.
    co_await host::NextFrame();
    throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    testing_support::LogCapture log;
    auto h = owner->StartRoutine(Throws(owner));
    host.runner.Frame();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.HasError("Exception in routine: routine broke"));
}

Routine Until(Owner* o, bool* flag) {
    // Captures the pointer, so the wait sees the caller's later change; the bool must live as long
    // as the wait.
    co_await host::WaitUntil([flag] { return *flag; });
    o->log.push_back("condition met");
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    bool flag = false;
    owner->StartRoutine(Until(owner, &flag));
    host.runner.Frames(3);
    EXPECT_TRUE(owner->log.empty());
    flag = true;
    host.runner.Frame();
    EXPECT_EQ(owner->log, std::vector<std::string>{"condition met"});
}

TEST_F(RoutineTest, InvokeCallsAfterTheDelayUnlessCancelled) {
    int calls = 0;
    owner->Invoke([&] { ++calls; }, 0.5f);
    host.runner.RunFor(0.4);
    EXPECT_EQ(calls, 0);
    host.runner.RunFor(0.2);
    EXPECT_EQ(calls, 1);
    owner->Invoke([&] { ++calls; }, 0.1f);
    // Cancels the call while it is still pending; the 0.3 s that follow would otherwise have
    // raised the count to 2.
    owner->CancelInvoke();
    host.runner.RunFor(0.3);
    EXPECT_EQ(calls, 1);
}

// Counts live copies. The declared copy constructor suppresses an implicit move, so moves are
// counted as copies too.
struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

Routine Holds(Counted c) {
    (void)c;
    co_await host::NextFrame();
}

TEST_F(RoutineTest, ARoutineNeverStartedFreesWhatItCaptured) {
    {
        Routine r = Holds(Counted{});
        // The number of copies made on the way into the routine does not matter here, only that at
        // least one is held.
        EXPECT_GE(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    testing_support::LogCapture log;
    obj->SetActive(false);
    auto h = owner->StartRoutine(Forever(owner));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(owner->log.empty());
    // The refusal comes before the first step, so not even one tick is logged, and the message
    // names the object.
    EXPECT_TRUE(log.HasError("Routine 'owner' could not be started because its object is inactive"));
}

}  // namespace

namespace {

host::Routine WaitsOnShared(std::shared_ptr<bool> flag) {
    auto ready = [flag] { return *flag; };  // named: see CheckAwaitedCallable
    co_await host::WaitUntil(ready);
}

TEST(RoutineOwnership, AConditionThatOwnsItsStateReleasesItExactlyOnce) {
    testing_support::HostFixture host;
    auto* owner = Object::Create("o")->AddComponent<Owner>();
    auto flag = std::make_shared<bool>(false);
    owner->StartRoutine(WaitsOnShared(flag));
    host.runner.Frame();
    EXPECT_GT(flag.use_count(), 1);
    *flag = true;
    host.runner.Frames(2);
    // Only the test's own pointer is left: a share still held somewhere would keep the count above
    // 1, and one released twice would bring it below.
    EXPECT_EQ(flag.use_count(), 1);
}

}  // namespace
