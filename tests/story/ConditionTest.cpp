/*
 * Checks the small condition language from text to result: Parse turns a string into a Condition,
 * Evaluate asks a ConditionState for the values it needs, and the reporting methods list what the
 * text mentions. FixedState stands in for a real playthrough with known answers and records the
 * chance percentages it is asked for, which shows whether a term was evaluated at all. Text that
 * cannot be parsed must throw a ConditionError, and both its offset and its message are compared.
 */
#include <gtest/gtest.h>

#include <map>

#include "story/Condition.h"

namespace {

// A fixed playthrough: marks rent_plan=1 and favours=3, $250.50 in the bank, Rosa and Ade in the
// circle; chance draws come from a scripted list and are recorded.
struct FixedState : ConditionState {
    std::map<std::string, long long> marks{{"rent_plan", 1}, {"favours", 3}};
    std::vector<std::string> circle{"Rosa", "Ade"};
    std::vector<bool> draws;
    std::vector<int> asked;
    // Looks the name up before indexing, because operator[] on a map would insert the missing
    // name. An unset mark therefore reads as 0, which the case "never_set == 0" relies on.
    long long Mark(const std::string& name) override { return marks.count(name) ? marks[name] : 0; }
    // The balance is in whole cents, so 250.50 and 250.5 both mean 25050: ">= 250.50" holds and ">
    // 250.5" does not.
    long long BalanceCents() override { return 25050; }
    long long Members() override { return static_cast<long long>(circle.size()); }
    bool HasMember(const std::string& name) override {
        return std::find(circle.begin(), circle.end(), name) != circle.end();
    }
    bool Chance(int percent) override {
        asked.push_back(percent);
        // The percentage is recorded before the draw is chosen, and an exhausted script answers
        // false. The percentage itself never influences the outcome.
        bool d = draws.empty() ? false : draws.front();
        if (!draws.empty()) draws.erase(draws.begin());
        return d;
    }
};

TEST(ConditionTest, EvaluatesEveryKindOfTermAgainstThePlaythrough) {
    // The cases also fix precedence: "and" binds tighter than "or", so "rent_plan == 1 and members
    // > 2 or favours == 3" is (true and false) or true, which is true.
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {
        {"rent_plan == 1", true},
        {"rent_plan != 1", false},
        {"never_set == 0", true},
        {"favours >= 3", true},
        {"favours > 3", false},
        {"favours < -1", false},
        {"balance >= 250.50", true},
        {"balance > 250.5", false},
        {"balance <= 250.49", false},
        {"balance > -1000", true},
        {"members == 2", true},
        {"member \"Rosa\"", true},
        {"member \"Marco\"", false},
        {"not member \"Marco\"", true},
        {"rent_plan == 1 and members > 2", false},
        {"rent_plan == 1 and members > 2 or favours == 3", true},
        {"rent_plan == 1 and (members > 2 or favours == 3)", true},
        {"not (rent_plan == 1) or balance < 0", false},
        {"not not member \"Ade\"", true},
        {"  favours==3 and\tmembers==2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FixedState state;
        EXPECT_EQ(Condition::Parse(c.text).Evaluate(state), c.expected);
    }
}

TEST(ConditionTest, ChanceDrawsOnlyWhenTheEvaluationReachesIt) {
    FixedState state;
    state.draws = {true};
    // The circle has two members, so the left side is false and the scripted draw has to decide.
    EXPECT_TRUE(Condition::Parse("members == 5 or chance 30").Evaluate(state));
    EXPECT_EQ(state.asked, std::vector<int>{30});

    FixedState shortCut;
    // Here the left side is already true, so the chance must not be drawn; a needless draw would
    // use up a random result.
    EXPECT_TRUE(Condition::Parse("members == 2 or chance 30").Evaluate(shortCut));
    EXPECT_TRUE(shortCut.asked.empty());

    FixedState both;
    // The first draw is true, so "and" must go on to the second, whose false decides the result.
    both.draws = {true, false};
    EXPECT_FALSE(Condition::Parse("chance 10 and chance 90").Evaluate(both));
    EXPECT_EQ(both.asked, (std::vector<int>{10, 90}));
}

TEST(ConditionTest, ReportsWhatItReads) {
    auto c = Condition::Parse(
        "a == 1 and (member \"Rosa\" or b > 2) and not a < 0 or chance 40 or member \"Ade\"");
    // Each name is listed once, in order of first appearance, even though "a" occurs twice and "b"
    // sits inside parentheses. No state is involved, so this works without evaluating anything.
    EXPECT_EQ(c.MarksRead(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c.MembersNamed(), (std::vector<std::string>{"Rosa", "Ade"}));
    EXPECT_EQ(c.Chances(), std::vector<int>{40});
}

TEST(ConditionTest, AMalformedConditionNamesWhatIsWrongAndWhere) {
    // Offsets count characters from 0. An error at the end of the text points just past it, as
    // with the nine characters of "rent_plan" and offset 9.
    struct Case {
        const char* text;
        size_t offset;
        const char* message;
    } cases[] = {
        {"", 0, "the condition is empty"},
        {"rent_plan", 9, "expected one of < <= > >= == !=, found the end"},
        {"rent_plan = 1", 10, "expected one of < <= > >= == !=, found \"=\""},
        {"rent_plan == ", 13, "expected a number, found the end"},
        {"rent_plan == 1.5", 14, "only balance may be compared with a decimal number"},
        {"balance > 10.", 13, "expected digits after the decimal point"},
        {"balance > 10.505", 15, "unexpected \"5\" after the number"},
        {"(a == 1", 7, "expected \")\", found the end"},
        {"a == 1 b == 2", 7, "expected \"and\", \"or\" or the end, found \"b\""},
        {"a == 1 and", 10, "expected a mark, balance, members, member or chance, found the end"},
        {"Rent == 1", 0, "expected a mark, balance, members, member or chance, found \"Rent\""},
        {"rentPlan == 1", 4, "a name has only lower-case letters, digits and \"_\""},
        {"member Rosa", 7, "expected a member's name in double quotes, found \"Rosa\""},
        {"member \"Rosa", 7, "the member's name has no closing quote"},
        {"member \"\"", 8, "the member's name is empty"},
        {"chance", 6, "expected a number, found the end"},
        {"chance -30", 7, "a chance is a percentage from 0 to 100"},
        {"chance 101", 7, "a chance is a percentage from 0 to 100"},
        {"and == 1", 0, "expected a mark, balance, members, member or chance, found \"and\""},
        {"a == 1234567890123", 5, "the number is too large"},
        {"favours == 3and members == 2", 12, "unexpected \"and\" after the number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Condition::Parse(c.text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "parsed";
        } catch (const ConditionError& e) {
            EXPECT_EQ(e.offset, c.offset);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// A story needs a few levels; a text nested without end is refused where it goes too deep, as
// any other malformed condition, instead of running the reader out of stack.
TEST(ConditionTest, NestingIsRefusedBelowSixtyFourLevelsAtTheLevelThatGoesTooDeep) {
    FixedState state;
    auto parens = [](int depth) {
        return std::string(size_t(depth), '(') + "a == 0" + std::string(size_t(depth), ')');
    };
    std::string nots;
    // An even number of negations leaves the value unchanged, and the unset mark "a" reads as 0,
    // so the deepest permitted text evaluates to true.
    for (int i = 0; i < 64; ++i) nots += "not ";
    EXPECT_TRUE(Condition::Parse(parens(64)).Evaluate(state));
    EXPECT_TRUE(Condition::Parse(nots + "a == 0").Evaluate(state));
    std::string deepNots;
    for (int i = 0; i < 100000; ++i) deepNots += "not ";
    // The offset is that of the 65th opening level. Parentheses take one character each, giving
    // 64; "not " takes four, giving 64 * 4 = 256; and the last case adds the 11 characters of "a
    // == 0 and ".
    const struct {
        std::string text;
        size_t offset;
    } cases[] = {{parens(65), 64},
                 {parens(1000000), 64},
                 {nots + "not a == 0", 256},
                 {deepNots + "a == 0", 256},
                 {"a == 0 and " + std::string(100000, '('), 11 + 64}};
    for (const auto& c : cases) {
        // The longest text has over two million characters, so the trace shows only its beginning.
        SCOPED_TRACE(c.text.substr(0, 40));
        try {
            Condition::Parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const ConditionError& e) {
            EXPECT_EQ(e.offset, c.offset);
            EXPECT_STREQ(e.what(), "the condition nests deeper than 64 levels");
        }
    }
}

TEST(ConditionTest, KeywordsAreWholeWords) {
    FixedState state;
    // These names begin with "or" and "not", which a reader matching keywords by prefix would
    // split.
    state.marks["order"] = 2;
    state.marks["notes"] = 1;
    EXPECT_TRUE(Condition::Parse("order == 2 and notes == 1").Evaluate(state));
}

}  // namespace
