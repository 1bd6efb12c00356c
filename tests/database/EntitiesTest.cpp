/*
 * Checks the parsing helpers and the value types that carry database rows, without opening a
 * database. The first two tests fix how numbers and separated lists are read, and the cluster
 * entity shows the same strictness when it turns its text into situation ids. The rest check which
 * argument reaches which field, when a line counts as the player's, and how a profile stores its
 * fields and picks a colour. The tests share no state.
 */
#include <gtest/gtest.h>

#include "database/ClusterEntity.h"
#include "database/HistoryEntity.h"
#include "database/ProfileEntity.h"
#include "database/TextEntity.h"
#include "database/TextParsing.h"

using DataBank::ProfileEntity;

TEST(TextParsing, IntegersParseWithBlanksAndSignOnly) {
    struct Case {
        const char* text;
        int value;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int; that
    // value, one past the top, is among the out_of_range checks below.
    for (Case c : {Case{"12", 12}, Case{" 7 ", 7}, Case{"-3", -3}, Case{"+4", 4},
                   Case{"2147483647", 2147483647}, Case{"-2147483648", -2147483647 - 1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DataBank::ParseInt(c.text), c.value);
    }
    // The whole text has to be a number: "1.5" must fail rather than stop at the dot and give 1,
    // as std::stoi would.
    for (const char* bad : {"", " ", "1.5", "1,2", "x1", "- 1", "0x10"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DataBank::ParseInt(bad), std::invalid_argument);
    }
    EXPECT_THROW(DataBank::ParseInt("2147483648"), std::out_of_range);
    EXPECT_THROW(DataBank::ParseInt("-99999999999"), std::out_of_range);
}

TEST(TextParsing, SplitKeepsEveryPiece) {
    using V = std::vector<std::string>;
    // Empty text still gives one piece, and a closing separator adds an empty last one.
    EXPECT_EQ(DataBank::Split("", ','), V{""});
    EXPECT_EQ(DataBank::Split("a, b,", ','), (V{"a", " b", ""}));
    EXPECT_EQ(DataBank::Split("one\ntwo", '\n'), (V{"one", "two"}));
}

TEST(Entities, ConstructorsFillFieldsInParameterOrder) {
    DataBank::TextEntity text("0", "t1", "True", "Ann", "hi", "t2", "1.5", "pay", "3", "-1", "bye");
    EXPECT_EQ(text._id, "t1");
    EXPECT_EQ(text._BankImpact, "1.5");
    EXPECT_EQ(text._TeamMessage, "bye");
    EXPECT_EQ(text._dateCreated, "");

    DataBank::ClusterEntity cluster("1", "9", " 4,5 ,6");
    EXPECT_EQ(cluster._socialImpact, "9");
    EXPECT_EQ(cluster._sitID, (std::vector<int>{4, 5, 6}));
    // Both lists contain an empty piece, which is not an integer, so a cluster needs at least one
    // id.
    EXPECT_THROW(DataBank::ClusterEntity("1", "9", "4,,6"), std::invalid_argument);
    EXPECT_THROW(DataBank::ClusterEntity("1", "9", ""), std::invalid_argument);
}

TEST(Entities, HistoryLineIsThePlayersUnlessExactlyFalse) {
    for (auto [text, player] : {std::pair{"False", false}, {"True", true}, {"false", true}, {"", true}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DataBank::HistoryEntity("1", "2", text, "A", "x")._isPlayer, player);
    }
}

TEST(ProfileEntity, EmptyValuesAreNotStoredAndFieldsAreSetOnce) {
    ProfileEntity profile;
    profile.SetField(ProfileEntity::Name, "Mira");
    profile.SetField(ProfileEntity::Goal, "");
    std::string value = "unchanged";
    // An unset field leaves the output argument as it was, so a caller's default survives.
    EXPECT_FALSE(profile.TryGetField(ProfileEntity::Goal, value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_EQ(profile.GetField(ProfileEntity::Goal), std::nullopt);
    EXPECT_TRUE(profile.TryGetField(ProfileEntity::Name, value));
    EXPECT_EQ(value, "Mira");
    EXPECT_EQ(profile.GetField(ProfileEntity::Name), "Mira");
    EXPECT_THROW(profile.SetField(ProfileEntity::Name, "Jon"), std::invalid_argument);
    EXPECT_EQ(profile.GetField(ProfileEntity::Name), "Mira");
    EXPECT_EQ(ProfileEntity::FieldName(ProfileEntity::DataField(ProfileEntity::BASIC_START)), "Age");
    EXPECT_EQ(ProfileEntity::FieldName(ProfileEntity::DataField(ProfileEntity::BASIC_END)), "Struggles");
}

TEST(ProfileEntity, ColoursByExactNameElseWhite) {
    using P = ProfileEntity::ColorPool;
    const host::Color white{1, 1, 1, 1};
    // Names match by case, so "red" falls back to white like an unknown, empty or missing name.
    const std::pair<std::optional<std::string>, host::Color> cases[] = {
        {"Red", {1, 0, 0, 1}},
        {"Purple", host::Color::RGB8(112, 87, 142)},
        {"Green", host::Color::RGB8(53, 169, 145)},
        {"Blue", P::Blue},
        {"Yellow", P::Yellow},
        {"Orange", {0.937f, 0.3856905f, 0, 1}},
        {"red", white},
        {"Pink", white},
        {"", white},
        {std::nullopt, white},
    };
    for (const auto& [name, color] : cases) {
        SCOPED_TRACE(name.value_or("<none>"));
        host::Color got = ProfileEntity::GetColor(name);
        EXPECT_NEAR(got.r, color.r, 1e-6);
        EXPECT_NEAR(got.g, color.g, 1e-6);
        EXPECT_NEAR(got.b, color.b, 1e-6);
        EXPECT_EQ(got.a, color.a);
    }
}
