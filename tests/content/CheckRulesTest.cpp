#include <gtest/gtest.h>

#include "StorySources.h"

namespace {

using namespace content_test;
using Lines = std::vector<std::string>;

TEST(StoryCheck, TheSmallStoryIsClean) {
    auto compiled = content::Compile(Sources({{"p", kProfile}}));
    EXPECT_EQ(Messages(compiled.diagnostics), Lines{});
}

struct BrokenCase {
    const char* rule;
    std::vector<std::pair<std::string, std::string>> edits;  // applied to profiles/p.yaml
    Lines expected;
};

// One broken source per rule, with the exact message and place an author would see.
TEST(StoryCheck, EachRuleReportsWhereItIsBroken) {
    const std::string p = "profiles/p.yaml:";
    const BrokenCase cases[] = {
        {"unknown field, with a hint",
         {{"        from: player\n        say: Yes", "        form: player\n        say: Yes"}},
         {p + "17:16: warning: choice 'b' is said by the contact; its first line becomes a button the player "
              "taps",
          p + "19:9: error: unknown field 'form' in a text node; did you mean 'from'?"}},
        {"field given twice",
         {{"        say: Hi\n", "        say: Hi\n        say: Again\n"}},
         {p + "17:9: error: field 'say' is given twice (first on line 16)"}},
        {"missing field", {{"name: Ann\n", ""}}, {p + "1:1: error: a profile needs 'name'"}},
        {"situation without an app",
         {{"    app: news\n", ""}},
         {p + "26:5: error: a situation needs 'app': text, mail or news"}},
        {"invalid id",
         {{"next: [b, c]", "next: [b, C]"}},
         {p + "17:19: error: 'C' is not a valid id: use lower-case letters, digits and underscores, starting "
              "with a letter",
          p + "22:13: warning: node 'c' is never reached from the first node 'a'"}},
        {"whole number",
         {{"bank: 100", "bank: lots"}},
         {p + "4:7: error: 'bank' must be the starting balance in whole dollars, not 'lots'"}},
        {"amount with more than cents",
         {{"        say: Yes\n", "        say: Yes\n        bank: {change: -1.234, summary: Tea}\n"}},
         {p + "21:24: error: 'change' has more than two decimals; amounts are in dollars and cents"}},
        {"amount that is not a number",
         {{"        say: Yes\n", "        say: Yes\n        bank: {change: ten, summary: Tea}\n"}},
         {p + "21:24: error: 'change' must be an amount such as -450 or 12.50, not 'ten'"}},
        {"zero amount",
         {{"        say: Yes\n", "        say: Yes\n        bank: {change: 0, summary: Tea}\n"}},
         {p + "21:24: warning: a bank change of 0 does nothing; leave 'bank' out"}},
        {"colour outside the six",
         {{"color: Red", "color: Pink"}},
         {p + "3:8: error: 'Pink' is not a profile colour: use Red, Purple, Green, Blue, Yellow or Orange"}},
        {"unknown member",
         {{"circle: [amy]", "circle: [ann]"}},
         {p + "5:10: error: no member 'ann' in the circle catalogue (members.yaml); did you mean 'amy'?"}},
        {"empty circle",
         {{"circle: [amy]", "circle: []"}},
         {p + "5:9: error: 'circle' needs at least one member: the game counts an empty circle as one "
              "nameless member"}},
        {"unknown member in a circle change",
         {{"        say: Yes\n",
           "        say: Yes\n        circle: {member: zed, action: join, message: Hi}\n"}},
         {p + "21:26: error: no member 'zed' in the circle catalogue (members.yaml)"}},
        {"a message too long for one bubble",
         {{"say: Hi", "say: " + std::string(301, 'a')}},
         {p + "16:14: warning: this message is 301 characters long and fills the screen as one bubble; keep "
              "it under 300 or split it into lines"}},
        {"a reply too long for its button",
         {{"say: Yes", "say: " + std::string(81, 'y')}},
         {p + "20:14: warning: this first line is a reply button, and its 81 characters do not fit on it; "
              "keep it under 80"}},
        {"an e-mail option too long for its button",
         {{"options: [Yes, No]", "options: [Yes, " + std::string(41, 'n') + "]"}},
         {p + "38:24: warning: an option label of 41 characters does not fit its button; keep it under 40"}},
        {"a contact without a typing speed",
         {{"typing: {Bo: 120}", "typing: {}"}},
         {p + "13:14: warning: 'Bo' has no typing speed and types at 140 words a minute; give one under "
              "'typing'"}},
        {"a typing speed for nobody in the texts",
         {{"typing: {Bo: 120}", "typing: {Bo: 120, Boo: 90}"}},
         {p + "48:19: warning: 'Boo' has a typing speed but no text conversation in this profile; did you "
              "mean 'Bo'?"}},
        {"a typing speed that is not a number of words",
         {{"typing: {Bo: 120}", "typing: {Bo: fast}"}},
         {p + "13:14: warning: 'Bo' has no typing speed and types at 140 words a minute; give one under "
              "'typing'",
          p + "48:14: error: a typing speed is a whole number of words per minute from 10 to 600"}},
        {"a typing speed given twice",
         {{"typing: {Bo: 120}", "typing: {Bo: 120, Bo: 60}"}},
         {p + "48:19: error: 'Bo' has a typing speed already (line 48)"}},
        {"a situation without app",
         {{"    app: text\n", ""}},
         {p + "11:5: error: a situation needs 'app': text, mail or news"}},
        {"unknown circle action",
         {{"        say: Yes\n",
           "        say: Yes\n        circle: {member: amy, action: hug, message: Hi}\n"}},
         {p + "21:39: error: 'action' must be join, leave or message, not 'hug'"}},
        {"cluster with only its opening",
         {{"situations: [s2, s3]", "situations: []"}},
         {p + "7:9: error: cluster 'c1' needs at least one situation besides its opening one",
          p + "26:9: warning: situation 's2' is in no cluster and is never played",
          p + "31:9: warning: situation 's3' is in no cluster and is never played"}},
        {"cluster naming a missing situation",
         {{"situations: [s2, s3]", "situations: [s2, s3, s4]"}},
         {p + "9:26: error: no situation 's4' in this profile"}},
        {"situation twice in one cluster",
         {{"situations: [s2, s3]", "situations: [s2, s3, s2]"}},
         {p + "9:26: error: situation 's2' is already in this cluster (line 9)"}},
        {"situation in two clusters",
         {{"    situations: [s2, s3]\n",
           "    situations: [s2, s3]\n  - id: c2\n    opening: s2\n    situations: [s3]\n"}},
         {p + "11:14: error: situation 's2' is already in cluster 'c1' (line 9); a situation belongs to one "
              "cluster",
          p + "12:18: error: situation 's3' is already in cluster 'c1' (line 9); a situation belongs to one "
              "cluster"}},
        {"repeated situation id",
         {{"  - id: s3\n", "  - id: s2\n"}},
         {p + "9:22: error: no situation 's3' in this profile",
          p + "31:9: error: there is already a situation 's2' (line 26)"}},
        {"repeated node id",
         {{"      - id: c\n", "      - id: b\n"}},
         {p + "17:19: error: no node 'c' in this situation",
          p + "22:13: error: there is already a node 'b' in this situation (line 18)"}},
        {"next naming a missing node",
         {{"next: [b, c]", "next: [b, d]"}},
         {p + "17:19: error: no node 'd' in this situation",
          p + "22:13: warning: node 'c' is never reached from the first node 'a'"}},
        {"path ending without end",
         {{"        say: No\n        next: end\n", "        say: No\n"}},
         {p + "22:13: error: node 'c' has no 'next': its path would end without 'end' and the situation "
              "would never finish"}},
        {"more than two text choices",
         {{"next: [b, c]", "next: [b, c, b]"}},
         {p + "17:15: error: a text node offers at most two choices; this one has 3 and would never finish"}},
        {"end among the choices",
         {{"next: [b, c]", "next: [b, end]"}},
         {p + "17:19: error: 'end' cannot be one of several choices; lead the choice to a node whose 'next' "
              "is end",
          p + "22:13: warning: node 'c' is never reached from the first node 'a'"}},
        {"blank choice button",
         {{"        say: Yes\n", "        say: [\"\", Yes]\n"}},
         {p + "17:16: error: choice 'b' starts with an empty line, so its button would be blank"}},
        {"loop",
         {{"        say: Yes\n        next: end\n", "        say: Yes\n        next: a\n"}},
         {p + "21:15: error: node 'b' leads back to 'a' (a → b → a); a situation must not loop"}},
        {"node nobody leads to",
         {{"        say: No\n        next: end\n",
           "        say: No\n        next: end\n      - id: d\n        say: Lost\n        next: end\n"}},
         {p + "26:13: warning: node 'd' is never reached from the first node 'a'"}},
        {"e-mail with two replies and no options",
         {{"        options: [Yes, No]\n", ""}},
         {p + "38:15: error: an e-mail with two replies needs 'options': one label per entry of 'next'"}},
        {"e-mail options not matching the replies",
         {{"options: [Yes, No]", "options: [Yes]"}},
         {p + "38:18: error: 'options' needs exactly two labels, one per entry of 'next'; it has 1"}},
        {"options without two replies",
         {{"        body: Yes.\n", "        body: Yes.\n        options: [A, B]\n"}},
         {p + "43:18: error: 'options' are only shown when 'next' lists two replies"}},
        {"option with a comma",
         {{"options: [Yes, No]", "options: [\"Yes, please\", No]"}},
         {p + "38:19: error: an option label cannot contain a comma: options are stored as a comma-separated "
              "list"}},
        {"more than two e-mail replies",
         {{"next: [m2, m3]", "next: [m2, m3, m2]"}},
         {p + "39:15: error: an e-mail offers at most two replies; this one has 3 and would stay unanswered "
              "for ever"}},
        {"reply written by the contact",
         {{"      - id: m2\n        from: player\n", "      - id: m2\n"}},
         {p + "39:16: warning: reply 'm2' is written by the contact, yet the reply window shows it as the "
              "player's"}},
        {"missing picture",
         {{"picture: pic", "picture: sun"}},
         {p + "30:14: error: there is no picture 'sun' (news_pic/sun.svg or .png)"}},
        {"picture outside the pictures folder",
         {{"picture: pic", "picture: ../pic"}},
         {p + "30:14: error: '../pic' is not a picture name: use lower-case letters, digits, '_' and '-' (a "
              "file in news_pic/)"}},
        {"news with nodes",
         {{"    picture: pic\n", "    picture: pic\n    nodes: []\n"}},
         {p + "31:5: error: a news situation is one item: give it 'title', 'text' and 'picture' instead of "
              "'nodes'"}},
        {"news with a circle change",
         {{"    picture: pic\n", "    picture: pic\n    circle: {member: amy, action: join, message: Hi}\n"}},
         {p + "31:5: error: news items cannot change the circle"}},
        {"unknown app",
         {{"app: news", "app: tv"}},
         {p + "27:10: error: 'app' must be text, mail or news, not 'tv'"}},
        {"profile markup that swallows text",
         {{"bank: 100\n", "bank: 100\ngoal: Save < spend\n"}},
         {p + "5:7: error: '<' without '>': the rest of the text is not shown"}},
        {"unknown label markup",
         {{"say: Hi", "say: <blink>Hi"}},
         {p + "16:14: warning: '<blink>' is not a markup tag; it shows as typed"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.rule);
        std::string profile = kProfile;
        for (const auto& [find, replace] : c.edits) profile = Edit(profile, find, replace);
        auto compiled = content::Compile(Sources({{"p", profile}}));
        EXPECT_EQ(Messages(compiled.diagnostics), c.expected);
    }
}

// Faults of the file's text itself: each is reported once, where it is, in an author's words, and
// none of them brings a flood of knock-on errors.
TEST(StoryCheck, FaultsOfTheTextAreReportedWhereTheyAre) {
    const std::string p = "profiles/p.yaml:";
    const BrokenCase cases[] = {
        {"bytes that are not UTF-8",
         {{"say: Hi", "say: Caf\xE9 ole"}},
         {p +
          "16:17: error: the byte 0xE9 is not UTF-8 text, and the phone would show a box for it: save the "
          "file as UTF-8"}},
        {"UTF-8 columns count characters",
         {{"say: Hi", "say: Caf\u00E9 \xFF"}},
         {p +
          "16:19: error: the byte 0xFF is not UTF-8 text, and the phone would show a box for it: save the "
          "file as UTF-8"}},
        {"an unclosed double quote",
         {{"say: Hi", "say: \"Good morning"}},
         {p + "16:14: error: this double quote is never closed, so YAML reads the lines below as part of the "
              "text: end the text with \" on this line"}},
        {"an unclosed single quote",
         {{"say: No", "say: 'No way"}},
         {p + "24:14: error: this single quote is never closed, so YAML reads the lines below as part of the "
              "text: end the text with ' on this line (an apostrophe inside is written '')"}},
        {"an unclosed quote inside a list",
         {{"say: Hi", "say: [\"Hi, Bo]"}},
         {p + "16:15: error: this double quote is never closed, so YAML reads the lines below as part of the "
              "text: end the text with \" on this line"}},
        {"an unclosed list",
         {{"next: [b, c]", "next: [b, c"}},
         {p + "17:15: error: this list is never closed: end it with ']' on this line"}},
        {"a quoted text may run over lines", {{"say: Hi", "say: \"Hi\n          there\""}}, {}},
        {"a list may run over lines", {{"situations: [s2, s3]", "situations: [s2,\n      s3]"}}, {}},
        {"apostrophes inside plain text", {{"say: Hi", "say: I can't, it's late"}}, {}},
        {"a field indented less than its neighbours",
         {{"        say: Yes\n", "       say: Yes\n"}},
         {p +
          "20:8: error: this field is not lined up with the fields above it: the fields of one entry start "
          "in the same column"}},
        {"a field indented more than the one above",
         {{"        say: Yes\n", "         say: Yes\n"}},
         {p + "20:13: error: this field is indented further than the one above it: line the two up"}},
        {"a list entry out of line",
         {{"      - id: b\n", "     - id: b\n"}},
         {p + "18:6: error: this '- ' entry is not lined up with the entries of its list above it"}},
        {"a colon inside a text",
         {{"say: Hi", "say: Hi: there"}},
         {p + "16:16: error: a ': ' inside a text: put the whole text in quotes"}},
        {"a tab",
         {{"        say: Yes\n", "\tsay: Yes\n"}},
         {p + "20:1: error: a tab: indent with spaces only"}},
        {"an empty file",
         {{kProfile, ""}},
         {p + "1:1: error: the profile file is empty: see docs/writing-stories.md for its fields"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.rule);
        std::string profile = kProfile;
        for (const auto& [find, replace] : c.edits) profile = Edit(profile, find, replace);
        auto compiled = content::Compile(Sources({{"p", profile}}));
        EXPECT_EQ(Messages(compiled.diagnostics), c.expected);
    }
}

TEST(StoryCheck, ProfilesMayNotShareANumberAColourOrANewsTitle) {
    std::string second = Edit(Edit(kProfile, "number: 1", "number: 2"), "color: Red", "color: Blue");
    struct Case {
        const char* rule;
        std::string profile;
        Lines expected;
    };
    const Case cases[] = {
        {"number",
         Edit(Edit(second, "number: 2", "number: 1"), "title: Rain", "title: Sun"),
         {"profiles/q.yaml:1:9: error: number 1 is already used by profile 'p'"}},
        {"colour",
         Edit(Edit(second, "color: Blue", "color: Red"), "title: Rain", "title: Sun"),
         {"profiles/q.yaml:3:8: error: colour Red is already used by profile 'p' (profiles/p.yaml:3)"}},
        {"news title",
         second,
         {"profiles/q.yaml:28:12: error: the news title 'Rain' is already used (profiles/p.yaml:28); the "
          "game marks "
          "news as read by title"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto compiled = content::Compile(Sources({{"p", kProfile}, {"q", c.profile}}));
        EXPECT_EQ(Messages(compiled.diagnostics), c.expected);
    }

    // A new profile that sorts first by file name, but comes later by number, is the one told.
    std::string added = Edit(Edit(kProfile, "number: 1", "number: 5"), "title: Rain", "title: Sun");
    auto compiled = content::Compile(Sources({{"a_new", added}, {"p", kProfile}}));
    EXPECT_EQ(
        Messages(compiled.diagnostics),
        Lines{
            "profiles/a_new.yaml:3:8: error: colour Red is already used by profile 'p' (profiles/p.yaml:3)"});
}

TEST(StoryCheck, TheCatalogueNeedsUniqueNamesWithoutCommas) {
    struct Case {
        const char* rule;
        std::string members;
        Lines expected;
    };
    const Case cases[] = {
        {"comma",
         Edit(kMembers, "name: Amy", "name: Amy, Jr."),
         {"members.yaml:3:11: error: a member's name cannot contain a comma: the circle is stored as a "
          "comma-separated list"}},
        {"same name",
         std::string(kMembers) + "  - id: amy2\n    name: Amy\n",
         {"members.yaml:5:11: error: the name 'Amy' is already used by member 'amy'; members leave the "
          "circle by name"}},
        {"same id",
         std::string(kMembers) + "  - id: amy\n    name: Amelia\n",
         {"members.yaml:4:9: error: there is already a member 'amy' (line 2)"}},
        // Nobody in the catalogue: one error, not one for every member a story names.
        {"empty file",
         "",
         {"members.yaml:1:1: error: the circle catalogue is empty: list everyone who can join a circle under "
          "'members:'"}},
        {"empty list",
         "members: []\n",
         {"members.yaml:1:10: error: 'members' lists nobody: add everyone who can join a circle"}},
        {"unreadable",
         "members:\n  - id: amy\n   name: Amy\n",
         {"members.yaml:3:4: error: this field is not lined up with the fields above it: the fields of one "
          "entry start in the same column"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto compiled = content::Compile(Sources({{"p", kProfile}}, c.members));
        EXPECT_EQ(Messages(compiled.diagnostics), c.expected);
    }

    content::SourceSet noCatalogue = Sources({{"p", kProfile}});
    noCatalogue.hasMembers = false;
    auto compiled = content::Compile(noCatalogue);
    EXPECT_EQ(Messages(compiled.diagnostics),
              (Lines{"members.yaml: error: the circle catalogue is missing: write members.yaml"}));
}

TEST(StoryCheck, StraightQuotesAreTypesetInWhatTheDatabaseWillHold) {
    std::string profile =
        Edit(Edit(kProfile, "say: Hi", "say: '\"I can''t,\" he said'"), "title: Rain", "title: Rain's back");
    auto compiled = content::Compile(Sources({{"p", profile}}));
    ASSERT_FALSE(compiled.diagnostics.HasErrors());
    const content::Situation& text = compiled.story.profiles[0].situations[0];
    EXPECT_EQ(text.nodes[0].lines[0].text, "\u201CI can\u2019t,\u201D he said");
    EXPECT_EQ(compiled.story.profiles[0].situations[1].nodes[0].title.text, "Rain\u2019s back");
}

}  // namespace
