/*
 * Checks two holders of text messages: a store of past messages grouped by contact, and a queue of
 * nodes waiting to be played. The store tests hand in rows by the different loading calls and
 * compare a dump of contacts and ids. The queue tests walk a node message by message, or finish it
 * and read back the rows this leaves in the TextHistory table. The two are tested apart, each
 * fixture creating its own component on a new object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FixtureDb.h"
#include "TestSupport.h"
#include "apps/text/TextDataManager.h"
#include "apps/text/TextMsgObjManager.h"
#include "host/Object.h"

namespace {

using Lines = std::vector<std::string>;
using Rows = TextDataManager::TextDataList;

// The last argument is the same for every row, since no check here depends on it.
std::shared_ptr<TextDataDesc> Row(int id, const std::string& sender, const std::string& message,
                                  bool player = false) {
    return std::make_shared<TextDataDesc>(id, sender, message, player, 1);
}

struct StoreTest : testing::Test {
    testing_support::HostFixture host;
    // Members are initialised in declaration order, so this object is created with the host
    // fixture already in place.
    TextDataManager* store = host::Object::Create("Store")->AddComponent<TextDataManager>();

    // Every contact as "Name: id id id", in the store's key order.
    Lines Dump() const {
        Lines out;
        for (const std::string& name : store->GetContactList()) {
            std::string line = name + ":";
            // The index stays below the count because GetMessage can return null, as it does for a
            // contact that is gone. A contact with no messages comes out as "Ben:".
            for (int i = 0; i < store->GetMessageCount(name); ++i)
                line += " " + std::to_string(store->GetMessage(name, i)->indexInDatabase());
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(StoreTest, AFullReloadGroupsByContactInArrivalOrderAndSortsEachList) {
    // Contacts keep the order of their first row, here 9, 2 and 5, so Ben leads although Ada has
    // the lowest id. Within a contact the ids are sorted: Ben's 9, 4, 6 become 4 6 9.
    store->AcquiredLatestMessage({Row(9, "Ben", "b3"), Row(2, "Ada", "a1"), Row(5, "Cleo", "c1"),
                                  Row(4, "Ben", "b1"), Row(7, "Ada", "a2"), Row(6, "Ben", "b2")});
    EXPECT_EQ(Dump(), (Lines{"Ben: 4 6 9", "Ada: 2 7", "Cleo: 5"}));
    const auto* oldest = store->GetMessage("Ada", 0);
    EXPECT_EQ(oldest->message(), "a1");
    EXPECT_EQ(oldest->speaker(), TextDataManager::Sender::NPC);

    // A reload starts afresh: contacts not in the rows are gone.
    store->AcquiredLatestMessage({Row(3, "Dan", "d1", true)});
    EXPECT_EQ(Dump(), Lines{"Dan: 3"});
    EXPECT_EQ(store->GetMessage("Dan", 0)->speaker(), TextDataManager::Sender::Player);
    EXPECT_EQ(store->GetMessage("Ada", 0), nullptr);
    EXPECT_EQ(store->GetMessageCount("Ada"), 0);
}

TEST_F(StoreTest, RefreshingOneContactReplacesOnlyItsList) {
    store->AcquiredLatestMessage({Row(1, "Ada", "a1"), Row(2, "Ben", "b1")});
    // This call takes rows but no contact name, so an empty list names nobody and has to leave
    // both contacts alone.
    store->AcquiredLatestMessageForConversation({});
    EXPECT_EQ(Dump(), (Lines{"Ada: 1", "Ben: 2"}));  // no rows, no change

    // The contact is taken from the rows. Ada's id 1 is replaced rather than joined, and 8, 4 is
    // stored as 4 8; Ada also keeps her place ahead of Ben.
    store->AcquiredLatestMessageForConversation({Row(8, "Ada", "a3"), Row(4, "Ada", "a2")});
    store->AcquiredLatestMessageForConversation({Row(12, "Cleo", "c2"), Row(10, "Cleo", "c1")});
    EXPECT_EQ(Dump(), (Lines{"Ada: 4 8", "Ben: 2", "Cleo: 10 12"}));
}

TEST_F(StoreTest, SituationAndOlderPagesFillOneContact) {
    store->AcquiredLatestMessage({Row(10, "Ada", "a10")});
    // Here the name comes as its own argument, which lets a contact be stored without a single
    // row.
    store->AcquiredMessageBySituation({}, "Ben");
    EXPECT_EQ(Dump(), (Lines{"Ada: 10", "Ben:"}));  // an empty list, yet in the store
    store->AcquiredMessageBySituation({Row(6, "Ada", "a6"), Row(5, "Ada", "a5")}, "Ada");
    EXPECT_EQ(Dump()[0], "Ada: 5 6");

    // Older pages are added, not merged: a row delivered twice shows twice.
    store->AppendPreviousMessages({Row(3, "Ada", "a3"), Row(5, "Ada", "a5")}, "Ada");
    store->AppendPreviousMessages({Row(1, "Dan", "d1")}, "Dan");
    EXPECT_EQ(Dump(), (Lines{"Ada: 3 5 5 6", "Ben:", "Dan: 1"}));
    // Ben counts as a contact although his list is empty.
    EXPECT_EQ(store->GetContactCount(), 3);
}

TEST(ConversationComparation, OrdersByIndexWithMinusOneZeroOne) {
    using C = TextDataManager::Conversation;
    const C a(C::Sender::NPC, "a", 3), b(C::Sender::Player, "b", 7);
    const auto& cmp = C::Comparation::Instance();
    // The exact values are checked, not just the sign: index 3 against 7 gives -1, and the swapped
    // call gives 1.
    EXPECT_EQ(cmp.Compare(a, b), -1);
    EXPECT_EQ(cmp.Compare(b, a), 1);
    EXPECT_EQ(cmp.Compare(a, a), 0);
    EXPECT_EQ(&cmp, &C::Comparation::Instance());
}

struct QueueTest : testing::Test {
    testing_support::HostFixture host;
    testing_support::FixtureDb db = testing_support::FixtureDb::Working();
    testing_support::LogCapture log;
    // Declared last, so the database and the log capture are in place before the queue exists.
    TextMsgObjManager* queue = host::Object::Create("Queue")->AddComponent<TextMsgObjManager>();

    std::shared_ptr<TextMsgObj> Node(const std::string& speaker, Lines lines, bool player = false) {
        auto node = std::make_shared<TextMsgObj>();
        node->speaker = speaker;
        node->message = std::move(lines);
        node->playerTalking = player;
        // Comes back as the second column of each line from Written().
        node->Situation_Id = 4;
        return node;
    }
    // One string for each row, such as "1 4 False Ada: word". SQL promises no row order without
    // ORDER BY, and the tests compare the order too.
    Lines Written() {
        Lines out;
        for (auto& r : db.Rows("SELECT ID, SitID, IsPlayer, Speaker, Content FROM TextHistory ORDER BY ID"))
            out.push_back(r[0] + " " + r[1] + " " + r[2] + " " + r[3] + ": " + r[4]);
        return out;
    }
};

TEST_F(QueueTest, WalkingANodeGivesEachMessageOnceAndRemembersWhatWasShown) {
    queue->AddMsgObj(Node("Ada", {"one", "two", "three"}));
    std::string m;
    Lines old;
    EXPECT_FALSE(queue->TryGetLastMessage("Ada", m));
    // Reading the current message doesn't step on: this gives "one", and the first TryGetNextMsg
    // below gives "two".
    ASSERT_TRUE(queue->TryGetCurrentMsg("Ada", m));
    EXPECT_EQ(m, "one");
    ASSERT_TRUE(queue->TryGetNextMsg("Ada", m));
    EXPECT_EQ(m, "two");
    // With "two" current, only "one" counts as old; a message joins the old ones when the walk
    // steps past it.
    EXPECT_TRUE(queue->TryGetOldMessages("Ada", old));
    EXPECT_EQ(old, Lines{"one"});
    ASSERT_TRUE(queue->TryGetNextMsg("Ada", m));
    EXPECT_EQ(m, "three");
    // Stepping past "three" fails and empties m, yet it still moves "three" among the shown ones,
    // where TryGetLastMessage finds it.
    EXPECT_FALSE(queue->TryGetNextMsg("Ada", m));
    EXPECT_EQ(m, "");
    EXPECT_FALSE(queue->TryGetCurrentMsg("Ada", m));
    ASSERT_TRUE(queue->TryGetLastMessage("Ada", m));
    EXPECT_EQ(m, "three");
    // Asking again past the end changes nothing.
    EXPECT_FALSE(queue->TryGetNextMsg("Ada", m));
    ASSERT_TRUE(queue->TryGetLastMessage("Ada", m));
    EXPECT_EQ(m, "three");
    queue->TryGetOldMessages("Ada", old);
    EXPECT_EQ(old, (Lines{"one", "two", "three"}));
}

TEST_F(QueueTest, LookupsForAContactWithoutANodeAreFalseAndEmpty) {
    // Each output starts with a leftover value, so the checks below prove that a failed lookup
    // resets it instead of leaving it as it was.
    std::string m = "stale";
    Lines old{"stale"};
    bool player = true;
    Lines labels{"stale"};
    std::vector<AppCallbackPtr> callbacks{nullptr};
    EXPECT_FALSE(queue->TryGetCurrentMsg("Nobody", m));
    EXPECT_FALSE(queue->TryGetNextMsg("Nobody", m));
    EXPECT_FALSE(queue->TryGetLastMessage("Nobody", m));
    EXPECT_FALSE(queue->TryGetOldMessages("Nobody", old));
    EXPECT_FALSE(queue->TryGetIsPlayerSpeaking("Nobody", player));
    EXPECT_FALSE(queue->TryGetCallback("Nobody", labels, callbacks));
    EXPECT_EQ(m, "");
    EXPECT_TRUE(old.empty() && labels.empty() && callbacks.empty());
    EXPECT_FALSE(player);
    // A lookup that finds nothing stays silent, unlike OnFinish for a missing contact, which logs.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(QueueTest, FinishingWritesEveryNonEmptyLineInOrderWhateverWasShown) {
    queue->AddMsgObj(Node("Ada", {"word", "", "another"}));
    queue->AddMsgObj(Node("Ben", {"hi"}, true));
    queue->OnFinish("Ada");  // nothing shown yet: still all of it
    queue->OnFinish("Ben");
    // The empty line gets no row and uses up no ID: "another" follows "word" as 2.
    EXPECT_EQ(Written(), (Lines{"1 4 False Ada: word", "2 4 False Ada: another", "3 4 True Ben: hi"}));
    EXPECT_TRUE(queue->GetSpeakerList().empty());
}

TEST_F(QueueTest, ANewNodeForAContactDropsTheUnshownRestOfTheOldOne) {
    queue->AddMsgObj(Node("Ada", {"first", "second"}));
    queue->AddMsgObj(Node("Ben", {"hey"}));
    std::string m;
    // Steps on to "second", so the old node is replaced partway through.
    queue->TryGetNextMsg("Ada", m);
    queue->AddMsgObj(Node("Ada", {"replacement"}));
    // The replacement takes over Ada's place in the list instead of moving behind Ben.
    EXPECT_EQ(queue->GetSpeakerList(), (Lines{"Ada", "Ben"}));
    ASSERT_TRUE(queue->TryGetCurrentMsg("Ada", m));
    EXPECT_EQ(m, "replacement");
    queue->OnFinish("Ada");
    // Rows come from the node held when OnFinish runs, so not even "first", already passed, is
    // written.
    EXPECT_EQ(Written(), Lines{"1 4 False Ada: replacement"});
}

TEST_F(QueueTest, FinishingAContactWithoutANodeLogsTwiceAndWritesNothing) {
    queue->OnFinish("Ghost");
    // A single call leaves the message twice, and at least one of the two has to be an error.
    EXPECT_EQ(log.Count("Speaker: Ghost not found"), 2);
    EXPECT_TRUE(log.HasError("Speaker: Ghost not found"));
    EXPECT_TRUE(Written().empty());
}

}  // namespace
