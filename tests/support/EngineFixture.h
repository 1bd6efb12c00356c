#pragma once
#include <gtest/gtest.h>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "apps/bank/BankOperations.h"
#include "apps/circle/TeamOperations.h"
#include "host/Object.h"
#include "story/Profile.h"
#include "story/SituationModule.h"
#include "story/StateLoadingModule.h"

// A clean world over a fixture working database, with the story modules that the situation
// loader attaches listeners to on one object. The loader and the engine tests build on it.
class EngineTest : public ::testing::Test {
protected:
    testing_support::HostFixture host;
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    testing_support::LogCapture log;
    host::Object* modules = host::Object::Create("Modules");
    StateLoadingModule* progress = modules->AddComponent<StateLoadingModule>();
    SituationModule* situations = modules->AddComponent<SituationModule>();
    Profile* profile = modules->AddComponent<Profile>();
    BankOperations* bank = modules->AddComponent<BankOperations>();
    TeamOperations* team = modules->AddComponent<TeamOperations>();
};
