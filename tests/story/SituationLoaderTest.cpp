/*
 * Checks how rows of the story database become a tree of playable nodes. Each test writes a
 * situation and its content rows, loads them through the loader, and inspects the node, the
 * callbacks leading to its follow-ups, and the listeners with their arguments on those callbacks.
 * Some tests also compare the log, which shows what was read and in which order. Tests that loop
 * over cases empty the content and situation tables first, because the cases reuse the same ids.
 */
#include <map>
#include <stdexcept>

#include "LoaderFixture.h"
#include "database/StoryStep.h"
#include "story/AppExecution.h"
#include "story/SituationLoader.h"

namespace {

using Strings = std::vector<std::string>;
// The complete set on a text's ending path, in running order: the node leaves the saved progress
// first, its bank and team effects follow, and the situation finishes last. Paths with fewer
// effects keep this order and leave entries out.
const Strings kFullEnd = {"FinishCurrentState", "addBankActivity", "addTeamActivity", "SituationOnFinish"};

// One text with every effect set, so that each listener is present at once. Each argument is read
// back under its own target and operation, which would show two listeners mixing up their values.
TEST_F(LoaderTest, TextEndingInEndCarriesEveryListenerInOrderWithItsOwnArgument) {
    db.Insert("Team", {{2, "Bea", 1, "hello"}});
    AddSituation(3, "Text", "t1");
    // The line break in the content separates two messages of one node, and teamMember holds the
    // index of the Team row inserted above, not a name.
    AddText({.id = "t1",
             .content = "first\nsecond",
             .next = "End",
             .bankImpact = "-0.01",
             .bankSummary = "Coffee",
             .teamMember = "2",
             .teamValue = "1",
             .teamMessage = "Bea joins",
             .isPlayer = "True"});

    auto node = Fetch<TextMsgObj>(1, 3);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->AppExe_Id, "t1");
    EXPECT_EQ(node->ExecutingApp, Utility::Text);
    EXPECT_EQ(node->Situation_Id, 3);
    EXPECT_EQ(node->Cluster_Id, 1);
    EXPECT_EQ(node->speaker, "Ann");
    EXPECT_TRUE(node->playerTalking);
    EXPECT_EQ(node->message, (Strings{"first", "second"}));
    EXPECT_EQ(node->bankImpact, -1);               // in cents
    EXPECT_EQ(node->relationshipImpacted, "Bea");  // the index resolved to the member's name
    EXPECT_FLOAT_EQ(node->relationshipImpact, 1.f);

    ASSERT_EQ(node->nextText.size(), 1u);
    const AppCallbackPtr& cb = node->nextText[0];
    ASSERT_TRUE(cb);
    EXPECT_FALSE(cb->AppExecution);
    // A path that ends has no follow-up to preview, yet it still takes a slot, so nextmessage and
    // nextText keep the same length.
    EXPECT_EQ(node->nextmessage, (Strings{""}));
    EXPECT_EQ(Ops(cb), kFullEnd);
    EXPECT_EQ(FinishArg(cb), node);
    EXPECT_EQ(BankArg(cb), (Strings{"-0.01", "Coffee"}));
    EXPECT_EQ(TeamArg(cb), (Strings{"Bea", "Bea joins", "1"}));
    // The finish argument is the situation id followed by the cluster id, both as text.
    EXPECT_EQ(EndArg(cb), (Strings{"3", "1"}));
}

// An ending path finishes its situation only if the entry is exactly "End". Here the callback
// still exists and removes the node from the progress, but carries no SituationOnFinish.
TEST_F(LoaderTest, PathsThatEndWithoutExactlyEndLeaveTheSituationOpen) {
    // "Endgame" names no row, and a follow-up text without a row makes a load throw. That this
    // load succeeds shows the value is taken as an ending and not looked up.
    for (const char* next : {"", "Endgame"}) {
        SCOPED_TRACE(next);
        db.Exec("DELETE FROM Text; DELETE FROM Situation");
        AddSituation(3, "Text", "t1");
        AddText({.id = "t1", .next = next});
        auto node = Fetch<TextMsgObj>(1, 3);
        ASSERT_TRUE(node);
        ASSERT_EQ(node->nextText.size(), 1u);
        EXPECT_FALSE(node->nextText[0]->AppExecution);
        EXPECT_EQ(Ops(node->nextText[0]), (Strings{"FinishCurrentState"}));
    }
}

// The effects belong to the node being left, not to the answer chosen, so both ways out of t1
// carry the same team change. The follow-ups have no effects of their own and show only their
// progress and finish listeners.
TEST_F(LoaderTest, TwoFollowUpsGiveTwoCallbacksEachWithItsOwnListeners) {
    db.Insert("Team", {{4, "Cem", 1, ""}});
    AddSituation(3, "Text", "t1");
    AddText({.id = "t1", .next = "t2,t3", .teamMember = "4", .teamValue = "-1", .teamMessage = "Cem leaves"});
    AddText({.id = "t2", .content = "Yes\nsure", .next = "End", .speaker = "Ann"});
    AddText({.id = "t3", .content = "No", .next = "", .speaker = "Ann"});

    auto node = Fetch<TextMsgObj>(1, 3);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->nextText.size(), 2u);
    // The preview of a follow-up is only its first message: "Yes\nsure" gives "Yes".
    EXPECT_EQ(node->nextmessage, (Strings{"Yes", "No"}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const AppCallbackPtr& cb = node->nextText[size_t(i)];
        ASSERT_TRUE(cb);
        EXPECT_EQ(Ops(cb), (Strings{"FinishCurrentState", "addTeamActivity"}));
        EXPECT_EQ(FinishArg(cb), node);
        EXPECT_EQ(TeamArg(cb), (Strings{"Cem", "Cem leaves", "-1"}));
    }
    // The callbacks hold equal listeners but must be separate objects, since each leads to a
    // different follow-up.
    EXPECT_NE(node->nextText[0], node->nextText[1]);

    auto yes = std::dynamic_pointer_cast<TextMsgObj>(node->nextText[0]->AppExecution);
    auto no = std::dynamic_pointer_cast<TextMsgObj>(node->nextText[1]->AppExecution);
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(yes->AppExe_Id, "t2");
    EXPECT_EQ(yes->Situation_Id, 3);
    EXPECT_EQ(Ops(yes->nextText[0]), (Strings{"FinishCurrentState", "SituationOnFinish"}));
    EXPECT_EQ(FinishArg(yes->nextText[0]), yes);
    // The Next of t3 is empty, so this answer leaves the situation open while the other one ends
    // it.
    EXPECT_EQ(Ops(no->nextText[0]), (Strings{"FinishCurrentState"}));

    // The loader's own trail, in the order the paths are walked.
    const Strings trail = {"Quillomar: LocalDb:\tGetting Location: t1",
                           "Next Debug Before: t2",
                           "Quillomar: LocalDb:\tGetting Location: t2",
                           "Next Debug Before: End",
                           "Returned Value: t2",
                           "Next Debug Before: t3",
                           "Quillomar: LocalDb:\tGetting Location: t3",
                           "Next Debug Before: ",
                           "Returned Value: t3"};
    // Other log lines are filtered out. Calling rfind with position 0 can match only at the start
    // of the line, so it works as a prefix test.
    Strings seen;
    for (const std::string& line : log.Texts())
        if (line.rfind("Quillomar: LocalDb:\tGetting", 0) == 0 || line.rfind("Next Debug", 0) == 0 ||
            line.rfind("Returned Value", 0) == 0)
            seen.push_back(line);
    // The walk goes depth first: t2 is read, followed to its end and returned before t3 is looked
    // at.
    EXPECT_EQ(seen, trail);
}

// Amounts are cut to whole cents towards zero, and a result of zero attaches no listener. So
// -0.0099, which is -0.99 cents, counts as nothing although rounding would make it -0.01. Texts
// and mails have to agree on every case.
TEST_F(LoaderTest, BankListenerOnlyForChangesOfACentOrMore) {
    struct Case {
        const char* stored;
        bool attached;
        const char* arg;  // the amount as the ledger stores it
    };
    // The argument is the amount written anew, not the stored text: "+5.50" loses its sign and its
    // trailing zero and becomes "5.5".
    const Case cases[] = {
        {"0.005", false, ""},   {"-0.01", true, "-0.01"}, {"0", false, ""},
        {"+5.50", true, "5.5"}, {"-0.0099", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        db.Exec("DELETE FROM Text; DELETE FROM Mail; DELETE FROM Situation");
        AddSituation(3, "Text", "t1");
        AddSituation(4, "Mail", "m1");
        AddText({.id = "t1", .bankImpact = c.stored, .bankSummary = "Rent"});
        AddMail({.id = "m1", .bankImpact = c.stored, .bankSummary = "Rent"});
        auto text = Fetch<TextMsgObj>(1, 3);
        auto mail = Fetch<EmailExecutionObj>(1, 4);
        ASSERT_TRUE(text && mail);
        EXPECT_EQ(BankArg(text->nextText[0]).has_value(), c.attached);
        EXPECT_EQ(BankArg(mail->NextEmailCallback[0]).has_value(), c.attached);
        if (c.attached) {
            EXPECT_EQ(BankArg(text->nextText[0]), (Strings{c.arg, "Rent"}));
            EXPECT_EQ(BankArg(mail->NextEmailCallback[0]), (Strings{c.arg, "Rent"}));
        }
    }
}

// A team change needs a message as well as a value. Without one no listener is attached, and
// relationshipImpacted keeps the raw index "2" instead of the member's name. NULL and an empty
// message count the same.
TEST_F(LoaderTest, CircleValueWithoutMessageAttachesNothingAndKeepsTheIndex) {
    db.Insert("Team", {{2, "Bea", 1, ""}});
    for (std::optional<std::string> message :
         {std::optional<std::string>(""), std::optional<std::string>()}) {
        SCOPED_TRACE(message ? "empty" : "null");
        db.Exec("DELETE FROM Text; DELETE FROM Situation");
        AddSituation(3, "Text", "t1");
        AddText({.id = "t1", .teamMember = "2", .teamValue = "1", .teamMessage = message});
        auto node = Fetch<TextMsgObj>(1, 3);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->relationshipImpacted, "2");
        EXPECT_FALSE(TeamArg(node->nextText[0]));
    }
}

// The third argument of the fetch replaces the situation's first text as the starting point. The
// ids of situation and cluster still come from the call, so the finish argument is the same as if
// the story had been played from the start.
TEST_F(LoaderTest, ResumingFromASavedIdBuildsThatNodeAndWhatFollows) {
    AddSituation(3, "Text", "t1");
    AddText({.id = "t1", .next = "t2"});
    AddText({.id = "t2", .content = "later", .next = "End"});
    log.Clear();

    auto node = Fetch<TextMsgObj>(7, 3, "t2");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->AppExe_Id, "t2");
    EXPECT_EQ(node->Cluster_Id, 7);
    EXPECT_EQ(node->Situation_Id, 3);
    EXPECT_EQ(EndArg(node->nextText[0]), (Strings{"3", "7"}));
    // This has to be checked before the next fetch, which does read t1.
    EXPECT_FALSE(log.Has("Quillomar: LocalDb:\tGetting Location: t1"));

    // An empty start id means the situation's own first text.
    auto first = Fetch<TextMsgObj>(7, 3);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->AppExe_Id, "t1");
}

// What a missing row does depends on where it is named. A situation whose first text is missing
// yields an empty node, and so does a missing follow-up mail, but a missing follow-up text fails
// the whole load.
TEST_F(LoaderTest, IdsNamingNoRowGiveEmptyNodesExceptForTexts) {
    AddSituation(3, "Text", "nowhere");
    auto empty = Fetch<TextMsgObj>(1, 3);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->AppExe_Id, "");
    // The empty node does not even take the id of the situation played; -1 marks it as belonging
    // to none.
    EXPECT_EQ(empty->Situation_Id, -1);
    EXPECT_TRUE(empty->nextText.empty());

    AddSituation(4, "Mail", "m1");
    AddMail({.id = "m1", .next = "m2,gone", .option = "Accept,Refuse"});
    AddMail({.id = "m2", .content = "Welcome aboard"});
    auto mail = Fetch<EmailExecutionObj>(1, 4);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->OptionDescription, (Strings{"Accept", "Refuse"}));
    // The missing mail keeps its place with an empty preview, so the option "Refuse" still lines
    // up with the second callback.
    EXPECT_EQ(mail->NextEmail, (Strings{"Welcome aboard", ""}));
    auto gone = std::dynamic_pointer_cast<EmailExecutionObj>(mail->NextEmailCallback[1]->AppExecution);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->AppExe_Id, "");
    EXPECT_TRUE(gone->NextEmailCallback.empty());

    AddSituation(5, "Text", "t1");
    AddText({.id = "t1", .next = "t2,missing"});
    AddText({.id = "t2"});
    // The first follow-up exists and is fine, but the missing second one still leaves the caller
    // without any node.
    EXPECT_THROW(loader->FetchSituation(1, 5, ""), std::runtime_error);
}

// A situation naming an app without story content, or no situation row at all, gives null and does
// not throw. The loader is called directly because Fetch would report the null as a failure.
TEST_F(LoaderTest, OnlyTheThreeContentTablesArePlayable) {
    AddSituation(3, "Bank", "b1");
    AddSituation(4, "Profile", "1");
    EXPECT_EQ(loader->FetchSituation(1, 3, ""), nullptr);
    EXPECT_EQ(loader->FetchSituation(1, 4, ""), nullptr);
    EXPECT_EQ(loader->FetchSituation(1, 99, ""), nullptr);  // no situation row: no app at all
    EXPECT_TRUE(log.HasError("Situation 4 has no content table \"Profile\""));
}

// Mails follow the rules of texts for team changes and endings, but their walk writes no trail to
// the log.
TEST_F(LoaderTest, MailTreeResolvesTheMemberAndPassesItsTextsAsStored) {
    db.Insert("Team", {{5, "Dan", 1, ""}});
    AddSituation(4, "Mail", "m1");
    AddMail({.id = "m1",
             .next = "m2,m3",
             .option = "Yes,No",
             .teamMember = "5",
             .teamValue = "1",
             .teamMessage = "Dan joins"});
    AddMail({.id = "m2", .content = "Great"});
    // "Endless" begins with "End" but is not equal to it, so this branch stays open, as with
    // texts.
    AddMail({.id = "m3", .content = "Pity", .next = "Endless"});
    log.Clear();

    auto mail = Fetch<EmailExecutionObj>(2, 4);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->AppExe_Id, "m1");
    EXPECT_EQ(mail->WithWho, "Boss");
    EXPECT_TRUE(mail->IsPlayerTalking);
    EXPECT_EQ(mail->Subject, "Re: m1");
    EXPECT_EQ(mail->ExecutingApp, Utility::Mail);
    EXPECT_EQ(mail->Situation_Id, 4);  // from the situation played, not the row's SitID
    EXPECT_EQ(mail->NextEmail, (Strings{"Great", "Pity"}));
    // Both options carry the team change of m1, whichever answer is picked.
    for (const auto& cb : mail->NextEmailCallback) {
        EXPECT_EQ(Ops(cb), (Strings{"FinishCurrentState", "addTeamActivity"}));
        EXPECT_EQ(TeamArg(cb), (Strings{"Dan", "Dan joins", "1"}));
    }
    auto great = std::dynamic_pointer_cast<EmailExecutionObj>(mail->NextEmailCallback[0]->AppExecution);
    auto pity = std::dynamic_pointer_cast<EmailExecutionObj>(mail->NextEmailCallback[1]->AppExecution);
    ASSERT_TRUE(great && pity);
    EXPECT_EQ(Ops(great->NextEmailCallback[0]), (Strings{"FinishCurrentState", "SituationOnFinish"}));
    EXPECT_EQ(EndArg(great->NextEmailCallback[0]), (Strings{"4", "2"}));
    EXPECT_EQ(Ops(pity->NextEmailCallback[0]), (Strings{"FinishCurrentState"}));
    EXPECT_FALSE(log.Contains("Next Debug Before"));
    EXPECT_FALSE(log.Contains("Returned Value"));
}

// News has one callback and no follow-ups. Its order differs from texts and mails:
// SituationOnFinish comes before addBankActivity, so code reacting to the finish runs before the
// amount is booked.
TEST_F(LoaderTest, NewsEndsItsSituationBeforeTheBankChange) {
    AddSituation(6, "News", "n1");
    db.Insert("News", {{"n1", "Storm", "Roads closed", "storm", "-12.50", "Repairs", 0}});
    auto news = Fetch<NewsExec>(2, 6);
    ASSERT_TRUE(news);
    EXPECT_EQ(news->AppExe_Id, "n1");
    EXPECT_EQ(news->title, "Storm");
    EXPECT_EQ(news->description, "Roads closed");
    EXPECT_EQ(news->iconPath, "storm");
    EXPECT_EQ(news->ExecutingApp, Utility::News);
    EXPECT_EQ(news->Cluster_Id, 2);
    ASSERT_TRUE(news->appCallback);
    EXPECT_FALSE(news->appCallback->AppExecution);
    EXPECT_EQ(Ops(news->appCallback),
              (Strings{"FinishCurrentState", "SituationOnFinish", "addBankActivity"}));
    EXPECT_EQ(FinishArg(news->appCallback), news);
    EXPECT_EQ(EndArg(news->appCallback), (Strings{"6", "2"}));
    EXPECT_EQ(BankArg(news->appCallback), (Strings{"-12.5", "Repairs"}));
}

// Unlike a bad bank amount, a bad team value or member index is not skipped: it ends the load with
// an exception. The type is std::invalid_argument, which a handler for the std::runtime_error of a
// missing text would not catch.
TEST_F(LoaderTest, ContentThatIsNotANumberFailsTheLoad) {
    db.Insert("Team", {{2, "Bea", 1, ""}});
    struct Case {
        const char* name;
        TextRow row;
    };
    // The first case has no team message, so its value could never attach a listener, and it still
    // has to be a number. The second has a valid value and a message, which leaves the index as
    // the only thing wrong.
    const Case cases[] = {
        {"team value", {.id = "t1", .teamValue = "x"}},
        {"member index", {.id = "t1", .teamMember = "Bea", .teamValue = "1", .teamMessage = "hi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.Exec("DELETE FROM Text; DELETE FROM Situation");
        AddSituation(3, "Text", "t1");
        AddText(c.row);
        EXPECT_THROW(loader->FetchSituation(1, 3, ""), std::invalid_argument);
    }
}

// An amount that is not a number, not finite or beyond $10,000,000 either way is refused as the
// node is read: one line, and the node plays on without a bank change.
TEST_F(LoaderTest, HostileAmountsAreRefusedAndTheNodeGoesOnWithoutThem) {
    // The last amount is one cent over the limit; the others are not numbers, not finite or far
    // out of range.
    for (const char* amount : {"lots", "", "NaN", "inf", "-99999999999999999999", "-1e308", "10000000.01"}) {
        SCOPED_TRACE(amount);
        db.Exec("DELETE FROM Text; DELETE FROM Mail; DELETE FROM News; DELETE FROM Situation");
        AddSituation(3, "Text", "t1");
        AddText({.id = "t1", .next = "t2", .bankImpact = amount, .bankSummary = "Rent"});
        AddText({.id = "t2", .bankSummary = "Rent"});
        AddSituation(4, "Mail", "m1");
        AddMail({.id = "m1", .bankImpact = amount, .bankSummary = "Rent"});
        log.Clear();
        auto text = Fetch<TextMsgObj>(1, 3);
        auto mail = Fetch<EmailExecutionObj>(1, 4);
        ASSERT_TRUE(text && mail);
        EXPECT_FALSE(BankArg(text->nextText[0]).has_value());
        EXPECT_FALSE(BankArg(mail->NextEmailCallback[0]).has_value());
        // The refusal touches only the amount: the way to t2 is still built.
        ASSERT_TRUE(text->nextText[0]->AppExecution);
        EXPECT_EQ(text->nextText[0]->AppExecution->AppExe_Id, "t2");
        // The bare sentence must not appear as a line of its own, while the next check finds it as
        // the start of a longer line that goes on with the reason in brackets.
        EXPECT_EQ(log.Count("Text t1 has a bank amount that cannot be taken"), 0);  // the line names why
        EXPECT_TRUE(log.Contains("Text t1 has a bank amount that cannot be taken ("));
        EXPECT_TRUE(log.Contains("Mail m1 has a bank amount that cannot be taken ("));
    }
}

// The loader reads in a transaction of its own; inside a story step it must nest, and neither a
// good nor a failed load may end or undo the step's writes.
TEST_F(LoaderTest, LoadsInsideAStoryStepLeaveItsWritesToItsCommit) {
    AddSituation(3, "Text", "t1");
    AddText({.id = "t1", .next = "t2"});
    AddText({.id = "t2"});
    AddSituation(4, "Text", "bad");
    AddText({.id = "bad", .teamValue = "x"});
    {
        // The step holds an uncommitted write while both loads run. The failing load comes first,
        // so if it rolled back more than its own part, the write would be lost before the good
        // load and the commit.
        DataBank::StoryStep step;
        DataBank::StoryStep::Write(*DataBank::StoryStep::ActiveConnection(),
                                   "UPDATE Situation SET IsDone = 'True' WHERE ID = ?", {int64_t(3)});
        EXPECT_THROW(loader->FetchSituation(1, 4, ""), std::invalid_argument);
        auto node = Fetch<TextMsgObj>(1, 3);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->nextmessage, Strings{"hi"});
        step.Commit();
    }
    // A nesting error that was only logged and not thrown would pass the other checks, so no line
    // may have the Error level.
    for (const auto& [level, line] : log.lines()) EXPECT_NE(level, host::LogLevel::Error) << line;
    // The value is there only if the write survived both loads and the step's own commit took
    // effect.
    EXPECT_EQ(db.Value("SELECT IsDone FROM Situation WHERE ID = 3"), "True");
    // Nothing is left open on the shared connection: a new step starts and commits.
    DataBank::StoryStep next;
    DataBank::StoryStep::Write(*DataBank::StoryStep::ActiveConnection(),
                               "UPDATE Situation SET IsDone = 'True' WHERE ID = ?", {int64_t(4)});
    next.Commit();
    EXPECT_EQ(db.Value("SELECT IsDone FROM Situation WHERE ID = 4"), "True");
}

// Without the progress module FinishCurrentState is left out, and the remaining listeners keep
// their usual order.
TEST_F(LoaderTest, WithoutTheProgressModuleCallbacksCarryTheRestAlone) {
    host::DestroyImmediate(progress);
    AddSituation(3, "Text", "t1");
    AddText({.id = "t1", .bankImpact = "2"});
    auto node = Fetch<TextMsgObj>(1, 3);
    ASSERT_TRUE(node);
    EXPECT_EQ(Ops(node->nextText[0]), (Strings{"addBankActivity", "SituationOnFinish"}));
}

// Arguments are kept once per target and operation. Adding the same pair again logs an error and
// keeps the first argument, {"1", "a"}, but the listener list still grows to two.
TEST_F(LoaderTest, ARepeatedListenerIsLoggedAndStillRegistered) {
    AppCallback cb;
    SituationLoader::AddListener(cb, profile->addBankActivityListener(), Profile::BankArg{"1", "a"});
    SituationLoader::AddListener(cb, profile->addBankActivityListener(), Profile::BankArg{"2", "b"});
    EXPECT_TRUE(log.HasError("ArgumentException"));
    EXPECT_EQ(cb.CallbackFuntion.Listeners().size(), 2u);
    EXPECT_EQ(cb.CallbackFuntion.Args().GetEventData<Profile::BankArg>(profile, "addBankActivity"),
              (Strings{"1", "a"}));
}

// A callback owns the next node, while its progress argument refers back to its own node only
// weakly. A strong reference there would close a circle from node to callback to argument to node,
// and nothing in it would ever be freed.
TEST_F(LoaderTest, NodesDoNotKeepEachOtherAlive) {
    AddSituation(3, "Text", "t1");
    AddText({.id = "t1", .next = "t2"});
    AddText({.id = "t2"});
    std::weak_ptr<AppExecution> first, second;
    {
        auto node = Fetch<TextMsgObj>(1, 3);
        first = node;
        second = node->nextText[0]->AppExecution;
    }
    // With node gone both must have expired, which also shows that the loader keeps no owner of
    // its own.
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
}

}  // namespace

namespace {

// Shapes whose paths share follow-ups. Every callback keeps its listeners in the usual order and
// points its progress listener at its own node; a node reached again is the same node, read once.
TEST_F(LoaderTest, RejoiningFollowUpsAreBuiltOnceWithTheUsualListenersAndTrail) {
    struct Shape {
        const char* name;
        // The rejoining node j is the last row of every shape; the check for an ending path below
        // relies on that.
        std::vector<std::pair<std::string, std::string>> rows;  // id, Next (the first row starts)
        Strings trail;
    };
    auto get = [](const std::string& id) { return "Quillomar: LocalDb:\tGetting Location: " + id; };
    // In each trail "Getting Location: j" appears once, but "Returned Value: j" appears for every
    // path that arrives there. A node met again is handed back without a second read and without
    // walking its follow-ups.
    const Shape shapes[] = {
        {"diamond",
         {{"t1", "a,b"}, {"a", "j"}, {"b", "j"}, {"j", "End"}},
         {get("t1"), "Next Debug Before: a", get("a"), "Next Debug Before: j", get("j"),
          "Next Debug Before: End", "Returned Value: j", "Returned Value: a", "Next Debug Before: b",
          get("b"), "Next Debug Before: j", "Returned Value: j", "Returned Value: b"}},
        {"one follow-up named twice",
         {{"t1", "j,j"}, {"j", ""}},
         {get("t1"), "Next Debug Before: j", get("j"), "Next Debug Before: ", "Returned Value: j",
          "Next Debug Before: j", "Returned Value: j"}},
        {"a choice that skips ahead",
         {{"t1", "a,j"}, {"a", "j"}, {"j", "End"}},
         {get("t1"), "Next Debug Before: a", get("a"), "Next Debug Before: j", get("j"),
          "Next Debug Before: End", "Returned Value: j", "Returned Value: a", "Next Debug Before: j",
          "Returned Value: j"}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        db.Exec("DELETE FROM Text; DELETE FROM Situation");
        log.Clear();
        AddSituation(3, "Text", shape.rows.front().first);
        // The rejoining node changes the bank, so its callbacks carry two listeners.
        for (const auto& [id, next] : shape.rows)
            AddText({.id = id, .content = id + " says", .next = next, .bankImpact = id == "j" ? "2" : "0"});

        auto first = Fetch<TextMsgObj>(1, 3);
        ASSERT_TRUE(first);
        std::map<std::string, std::shared_ptr<TextMsgObj>> byId;
        std::vector<std::shared_ptr<TextMsgObj>> todo{first};
        // Visits every node reachable from the first one. A shared node is pushed once per path
        // leading to it, which is what lets the next check compare the copies.
        while (!todo.empty()) {
            auto node = todo.back();
            todo.pop_back();
            // For an id already seen, emplace inserts nothing and returns the earlier entry, so
            // the comparison is between two pointers and fails if the loader built the node twice.
            auto [it, fresh] = byId.emplace(node->AppExe_Id, node);
            EXPECT_EQ(it->second, node) << node->AppExe_Id << " built twice";
            if (!fresh) continue;
            // Only j can finish the situation, and only in shapes where its Next is "End"; in the
            // shape naming it twice, Next is empty and the path stays open.
            const bool ends = shape.rows.back().second == "End" && node->AppExe_Id == "j";
            Strings ops = {"FinishCurrentState"};
            if (node->AppExe_Id == "j") ops.push_back("addBankActivity");
            if (ends) ops.push_back("SituationOnFinish");
            for (const AppCallbackPtr& cb : node->nextText) {
                ASSERT_TRUE(cb);
                EXPECT_EQ(Ops(cb), ops) << node->AppExe_Id;
                EXPECT_EQ(FinishArg(cb), node);
                if (auto next = std::dynamic_pointer_cast<TextMsgObj>(cb->AppExecution)) todo.push_back(next);
            }
        }
        // Together with the check above, this shows that every row became exactly one node and
        // none was left unreached.
        EXPECT_EQ(byId.size(), shape.rows.size());
        Strings seen;
        for (const std::string& line : log.Texts())
            if (line.rfind("Quillomar: LocalDb:\tGetting", 0) == 0 || line.rfind("Next Debug", 0) == 0 ||
                line.rfind("Returned Value", 0) == 0)
                seen.push_back(line);
        EXPECT_EQ(seen, shape.trail);
    }
}

// Twenty two-way choices that rejoin: a million paths over 41 nodes, each read once.
TEST_F(LoaderTest, ALongRejoiningChainReadsEachNodeOnce) {
    AddSituation(3, "Text", "c0");
    const int choices = 20;
    for (int i = 0; i < choices; ++i) {
        // For i = 18 both sides lead to c19; for i = 19 there is no further choice, and both sides
        // end the situation.
        const std::string next = i + 1 < choices ? "c" + std::to_string(i + 1) : "End";
        AddText({.id = "c" + std::to_string(i), .next = "l" + std::to_string(i) + ",r" + std::to_string(i)});
        AddText({.id = "l" + std::to_string(i), .next = next});
        AddText({.id = "r" + std::to_string(i), .next = next});
    }
    auto first = Fetch<TextMsgObj>(1, 3);
    ASSERT_TRUE(first);
    // The last choice lies behind the most paths, so it would show repeated reads most clearly.
    EXPECT_EQ(log.Count("Quillomar: LocalDb:\tGetting Location: c19"), 1);
    int reads = 0;
    // The comparison adds 1 for a line with the prefix and 0 otherwise. The total must be 3 × 20 =
    // 60, one read for each inserted row.
    for (const std::string& line : log.Texts()) reads += line.rfind("Quillomar: LocalDb:\tGetting", 0) == 0;
    EXPECT_EQ(reads, 3 * choices);
}

}  // namespace
