/*
 * Checks how a component type publishes its current instance and what callers get when there is
 * none. Find answers null and Require throws a std::logic_error, which the frame loop catches and
 * logs when it escapes from an Update. Radio is the bare published type, and Listener drives
 * Require from inside the loop. Both live in a named namespace because the expected messages spell
 * out the qualified name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "host/Instance.h"
#include "host/Object.h"

using host::Object;

namespace instance_test {

struct Radio : host::SingleInstance<Radio> {};

// Asks for the radio every frame, as a component that cannot work without it would.
struct Listener : host::Component {
    int frames = 0;
    void Update() override {
        // Counted before the lookup, so a frame whose Require throws still counts.
        ++frames;
        host::Require<Radio>();
    }
};

}  // namespace instance_test

namespace {

using instance_test::Listener;
using instance_test::Radio;

TEST(SingleInstance, RequireOfAnAbsentInstanceThrowsALogicErrorNamingTheType) {
    testing_support::HostFixture host;
    EXPECT_EQ(host::Find<Radio>(), nullptr);
    try {
        host::Require<Radio>();
        FAIL() << "Require of an absent instance returned";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "No instance_test::Radio is published");
    }
}

TEST(SingleInstance, TheFrameGuardLogsAMissingInstanceAndTheNextFrameRuns) {
    testing_support::HostFixture host;
    testing_support::LogCapture log;
    auto* listener = Object::Create("listener")->AddComponent<Listener>();
    host.runner.Frames(2);
    EXPECT_EQ(listener->frames, 2);
    EXPECT_EQ(log.Count("Exception in Update: No instance_test::Radio is published"), 2);

    Radio* radio = Object::Create("radio")->AddComponent<Radio>();
    // Cleared after the radio joins, so the empty log below speaks for the third frame alone.
    log.Clear();
    host.runner.Frame();
    EXPECT_EQ(listener->frames, 3);
    EXPECT_EQ(&host::Require<Radio>(), radio);
    EXPECT_TRUE(log.lines().empty());
}

TEST(SingleInstance, ALaterCopyReplacesAndTheReplacedCopyGoingAwayLeavesItPublished) {
    testing_support::HostFixture host;
    Radio* first = Object::Create("first")->AddComponent<Radio>();
    EXPECT_EQ(Radio::Instance, first);
    Radio* second = Object::Create("second")->AddComponent<Radio>();
    EXPECT_EQ(Radio::Instance, second);

    // A copy going away may clear the published pointer only if it is the published one; otherwise
    // Find would return null here.
    host::DestroyImmediate(first->gameObject());
    EXPECT_EQ(host::Find<Radio>(), second);
    host::DestroyImmediate(second->gameObject());
    EXPECT_EQ(host::Find<Radio>(), nullptr);
}

TEST(SingleInstance, ACopyOnAnInactiveObjectIsPublishedOnlyWhenItWakes) {
    testing_support::HostFixture host;
    Object* holder = Object::Create("holder");
    holder->SetActive(false);
    Radio* radio = holder->AddComponent<Radio>();
    EXPECT_EQ(host::Find<Radio>(), nullptr);
    holder->SetActive(true);
    EXPECT_EQ(host::Find<Radio>(), radio);
}

}  // namespace
