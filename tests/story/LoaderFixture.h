/*
 * Gives loader tests short ways to put story rows into the test database, load a situation from
 * them and read back what hangs on its nodes. A test inserts its rows, calls Fetch, then hands a
 * node's callbacks to Ops for the listener order and to the argument helpers for what each
 * listener will receive. Rows have to be in place before the fetch that reads them.
 */
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "story/AppCallback.h"
#include "story/DbBehaviourModule.h"

// The engine's modules with the loader running over them.
class LoaderTest : public EngineTest {
protected:
    DbBehaviourModule* loader = modules->AddComponent<DbBehaviourModule>();

    // With only an id set, a row ends its situation, and its zero values attach neither a bank nor
    // a team listener.
    struct TextRow {
        std::string id;
        std::string content = "hi";
        std::string next = "End";
        std::string bankImpact = "0";
        std::string bankSummary = "";
        std::string teamMember = "0";
        std::string teamValue = "0";
        std::optional<std::string> teamMessage = "";
        std::string speaker = "Ann";
        std::string isPlayer = "False";
    };
    void AddText(const TextRow& r) {
        using Cell = testing_support::FixtureDb::Cell;
        // An unset teamMessage is stored as SQL NULL, which is not the same cell as the default
        // empty string.
        db.Insert("Text",
                  {{1, r.id, r.isPlayer, r.speaker, r.content, r.next, r.bankImpact, r.bankSummary,
                    r.teamMember, r.teamValue, r.teamMessage ? Cell(*r.teamMessage) : Cell(nullptr)}});
    }
    struct MailRow {
        std::string id;
        std::string content = "body";
        std::string next = "End";
        std::string option = "";
        std::string bankImpact = "0";
        std::string bankSummary = "";
        std::string teamMember = "0";
        std::string teamValue = "0";
        std::string teamMessage = "";
    };
    void AddMail(const MailRow& r) {
        // Every mail carries 99 here, so a node showing the played situation's id cannot have
        // taken it from the row.
        db.Insert("Mail", {{r.id, 99, "True", "Boss", "Re: " + r.id, r.content, r.option, r.next,
                            r.bankImpact, r.bankSummary, r.teamMember, r.teamValue, r.teamMessage}});
    }
    void AddSituation(int id, const std::string& app, const std::string& first) {
        db.Insert("Situation", {{id, app, first, "False"}});
    }

    // The operation names on a callback, in registration (and so running) order.
    static std::vector<std::string> Ops(const AppCallbackPtr& cb) {
        std::vector<std::string> ops;
        if (cb)
            for (const auto& l : cb->CallbackFuntion.Listeners()) ops.push_back(l.operation);
        return ops;
    }
    template <class T>
    static std::optional<T> Arg(const AppCallbackPtr& cb, const void* target, const char* op) {
        // The argument is looked up by target and operation name together. Unlike Ops, this needs
        // a cb that is not null.
        return cb->CallbackFuntion.Args().GetEventData<T>(target, op);
    }
    std::optional<std::vector<std::string>> BankArg(const AppCallbackPtr& cb) const {
        return Arg<Profile::BankArg>(cb, profile, Profile::kAddBankActivity);
    }
    std::optional<std::vector<std::string>> TeamArg(const AppCallbackPtr& cb) const {
        return Arg<Profile::CircleArg>(cb, profile, Profile::kAddTeamActivity);
    }
    std::optional<std::vector<std::string>> EndArg(const AppCallbackPtr& cb) const {
        return Arg<SituationModule::FinishArg>(cb, situations, SituationModule::kSituationOnFinish);
    }
    // The node the progress listener of this callback will remove.
    std::shared_ptr<AppExecution> FinishArg(const AppCallbackPtr& cb) const {
        // The stored reference is weak, so null means either no such argument or a node nobody
        // holds any more.
        auto weak = Arg<StateLoadingModule::FinishArg>(cb, progress, StateLoadingModule::kFinishCurrentState);
        return weak ? weak->lock() : nullptr;
    }

    template <class Node>
    std::shared_ptr<Node> Fetch(int cluster, int situation, const std::string& from = "") {
        auto node = loader->FetchSituation(cluster, situation, from);
        auto typed = std::dynamic_pointer_cast<Node>(node);
        // ASSERT cannot be used in a function returning a value, so a failed cast is reported and
        // null goes back to the caller, who has to check it.
        EXPECT_TRUE(typed) << "wrong node kind";
        return typed;
    }
};
