/*
 * Gives bank and circle tests a ready profile and both apps' data components without building any
 * app scene. The members create a play object and one object for each app over a working database,
 * and the constructor then fills in the profile row and connects each controller to its
 * components. Tests act through the components and use Run to trigger a listener.
 */
#pragma once
#include <gtest/gtest.h>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "apps/bank/BankAppController.h"
#include "apps/bank/BankDataManager.h"
#include "apps/bank/BankOperations.h"
#include "apps/circle/TeamAppController.h"
#include "apps/circle/TeamDataManager.h"
#include "apps/circle/TeamOperations.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "story/DbBehaviourModule.h"
#include "story/Profile.h"

// A profile with 100 in the bank and one member, and the bank and circle apps' data side.
class AppsDataTest : public ::testing::Test {
protected:
    // Must stay the first member: its constructor sets the temporary data directory, and
    // FixtureDb::Working() asks for that path when db is initialised next.
    testing_support::HostFixture host;
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    testing_support::LogCapture log;
    host::Object* play = host::Object::Create("Play");
    DbBehaviourModule* dbModule = play->AddComponent<DbBehaviourModule>();
    Profile* profile = play->AddComponent<Profile>();

    host::Object* bankScene = host::Object::Create("Bank");
    BankAppController* bankApp = bankScene->AddComponent<BankAppController>();
    BankDataManager* bankData = bankScene->AddComponent<BankDataManager>();
    BankOperations* bank = bankScene->AddComponent<BankOperations>();

    host::Object* teamScene = host::Object::Create("Team");
    TeamAppController* teamApp = teamScene->AddComponent<TeamAppController>();
    TeamDataManager* teamData = teamScene->AddComponent<TeamDataManager>();
    TeamOperations* team = teamScene->AddComponent<TeamOperations>();

    // The row with ID 1 and the matching preference are written before Init runs, so the profile
    // is already in the database by then. The controllers get their components by hand here.
    AppsDataTest() {
        db.Insert("Profile", {"ID", "InitialBank", "TeamMember", "Cluster"}, {{1, "100", "Ann", "1"}});
        host::Prefs::SetInt("Profile", 1);
        profile->Init();
        bankApp->BankDataManager = bankData;
        bankApp->BankOperations = bank;
        teamApp->TeamDataManager = teamData;
        teamApp->TeamOperations = team;
    }

    // Runs a listener the way a callback does: through an event holding its argument.
    static void Run(AppCallbackEvent::Listener listener, std::vector<std::string> arg) {
        AppCallbackEvent event;
        event.AddListener(std::move(listener), std::move(arg));
        event.Invoke();
    }
};
