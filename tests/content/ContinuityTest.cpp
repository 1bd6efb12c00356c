/*
 * Compiles small profiles in memory and compares the continuity warnings word for word, including
 * line and column. Life(), Text() and Choice() assemble the YAML from pieces, and Warnings()
 * compiles it and picks out the lines of interest. Because the expected texts hold positions,
 * adding or removing a line in any of these helpers moves the numbers in the cases below. The
 * second test builds its own shorter profile, in which a news item and a text message share a
 * cluster.
 */
#include <gtest/gtest.h>

#include "StorySources.h"

// What a playthrough meets on some path but should not: a member joining twice, leaving when gone,
// writing after leaving, a mark read before it can be set, a line about a news item still to come.
namespace {

using namespace content_test;
using Lines = std::vector<std::string>;

// Profiles refer to members by id in `circle`, but by name in conditions and messages, so both
// forms appear below. With the default circle Amy starts inside and Bob outside.
const char* kMembers2 =
    "members:\n"
    "  - id: amy\n"
    "    name: Amy\n"
    "  - id: bob\n"
    "    name: Bob\n";

// Two clusters; `first` opens the first one, `second` the second, `third` is played after
// `second` in the same cluster as `fourth`, in random order.
std::string Life(const std::string& situations, const std::string& circle = "[amy]") {
    return "number: 1\n"
           "name: Ann\n"
           "color: Red\n"
           "bank: 100\n"
           "circle: " +
           circle +
           "\n"
           "clusters:\n"
           "  - {id: c1, opening: first, situations: [news]}\n"
           "  - {id: c2, opening: second, situations: [third, fourth]}\n"
           "situations:\n"
           "  - {id: news, app: news, title: Flu season arrives early, text: Clinics are full., picture: "
           "pic}\n" +
           situations +
           "epilogue: {good: [Fine.], bad: [Broke.]}\n"
           "typing: {Cy: 120}\n";
}

// A text situation of one message from `contact`, with `extra` fields on its one node.
std::string Text(const std::string& id, const std::string& contact, const std::string& extra = "",
                 const std::string& fields = "") {
    return "  - id: " + id + "\n    app: text\n    contact: " + contact + "\n" + fields +
           "    nodes:\n      - {id: n, say: Hello, next: end" + extra + "}\n";
}

// A choice whose first reply does `change` and whose second does nothing.
std::string Choice(const std::string& id, const std::string& contact, const std::string& change) {
    return "  - id: " + id + "\n    app: text\n    contact: " + contact +
           "\n    nodes:\n"
           "      - {id: ask, say: Well, next: [yes, no]}\n"
           "      - {id: yes, from: player, say: Yes, next: end, " +
           change +
           "}\n"
           "      - {id: no, from: player, say: No, next: end}\n";
}

// Errors are left out along with the typing speed lines, so an empty result speaks of warnings
// only.
Lines Warnings(const std::string& profile) {
    auto compiled = content::Compile(Sources({{"p", profile}}, kMembers2));
    Lines warnings;
    for (const std::string& line : Messages(compiled.diagnostics))
        if (line.find("warning") != std::string::npos && line.find("typing speed") == std::string::npos)
            warnings.push_back(line);
    return warnings;
}

TEST(Continuity, EachContradictionIsNamedWithThePathThatLeadsThere) {
    const std::string joinBob = "circle: {member: bob, action: join, message: Bob is in}";
    const std::string leaveAmy = "circle: {member: amy, action: leave, message: Amy is out}";
    struct Case {
        const char* what;
        std::string profile;
        Lines warnings;
    };
    // The second and third cases open with the same choice and draw opposite warnings: after "Yes"
    // Bob is in, so a second join is doubtful, and after "No" he is not, so a leave is. One path
    // is enough for a warning. Column 48 is the opening brace of the `circle` value; column 14 in
    // the case of Amy writing again is the node's id.
    const std::vector<Case> cases = {
        {"a join of someone in the starting circle",
         Life(Text("first", "Cy", ", circle: {member: amy, action: join, message: Amy again}") +
              Text("second", "Cy") + Text("third", "Cy") + Text("fourth", "Cy")),
         {"profiles/p.yaml:15:48: warning: Amy joins the circle here but may be in it already (in the "
          "starting circle), and would count twice; add a condition such as 'not member \"Amy\"'"}},
        {"a join after a join on one path",
         Life(Choice("first", "Cy", joinBob) + Text("second", "Cy") +
              Text("third", "Cy", ", circle: {member: bob, action: join, message: Bob again}") +
              Text("fourth", "Cy")),
         {"profiles/p.yaml:27:48: warning: Bob joins the circle here but may be in it already (joined in "
          "'first' (line 16)), and would count twice; add a condition such as 'not member \"Bob\"'"}},
        {"a leave of someone who never joined on one path",
         Life(Choice("first", "Cy", joinBob) + Text("second", "Cy") +
              Text("third", "Cy", ", circle: {member: bob, action: leave, message: Bob goes}") +
              Text("fourth", "Cy")),
         {"profiles/p.yaml:27:48: warning: Bob leaves the circle here but may not be in it (never joined), "
          "and "
          "the leave would do nothing; add a condition such as 'member \"Bob\"'"}},
        {"a member who left writes again, and the situation guarded by a condition does not warn",
         Life(Choice("first", "Amy", leaveAmy) + Text("second", "Amy") +
              Text("third", "Amy", "", "    when: member \"Amy\"\n") + Text("fourth", "Cy")),
         {"profiles/p.yaml:22:14: warning: Amy writes here but may have left the circle (left in 'first' "
          "(line "
          "16)); add a condition such as 'member \"Amy\"', or 'even_if_left: true' on the situation when the "
          "words suit it"}},
        {"an author who says the words suit it",
         Life(Choice("first", "Amy", leaveAmy) + Text("second", "Amy", "", "    even_if_left: true\n") +
              Text("third", "Cy") + Text("fourth", "Cy")),
         {}},
        {"a mark read where the situation that sets it may come later",
         Life(Text("first", "Cy") + Text("second", "Cy") + Text("third", "Cy", "", "    when: met == 1\n") +
              Text("fourth", "Cy", ", remember: set met 1")),
         {"profiles/p.yaml:24:11: warning: mark 'met' is read here, but on the paths where 'fourth' (line "
          "27) "
          "comes later it can never have been set; both are in one cluster, played in random order: move one "
          "of them to another cluster"}},
        {"a mark set by the opening or an earlier cluster is read anywhere",
         Life(Choice("first", "Cy", "remember: set met 1") + Text("second", "Cy", ", remember: set also 1") +
              Text("third", "Cy", "", "    when: met == 1 and also == 1\n") + Text("fourth", "Cy")),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Warnings(c.profile), c.warnings);
    }
}

// "Did you see the news?" before the news came: found when the line shares a word with the
// title, or when the author says which situation it follows.
TEST(Continuity, ALineAboutNewsStillToComeIsNamed) {
    const std::string news =
        "  - {id: flu, app: news, title: Flu shots free on Saturday, text: At the library., picture: pic2}\n";
    auto life = [&](const std::string& line, const std::string& fields = "") {
        return "number: 1\nname: Ann\ncolor: Red\nbank: 100\ncircle: [amy]\n"
               "clusters:\n  - {id: c1, opening: open, situations: [flu, mum]}\n"
               "situations:\n" +
               news + Text("open", "Cy") + "  - id: mum\n    app: text\n    contact: Cy\n" + fields +
               "    nodes:\n      - {id: n, say: \"" + line + "\", next: end}\n" + "typing: {Cy: 120}\n";
    };
    // Unlike Warnings(), this keeps every warning, and it adds the picture that the news item
    // names.
    auto warnings = [](const std::string& profile) {
        content::SourceSet sources = Sources({{"p", profile}}, kMembers2);
        sources.pictures.insert("pic2");
        Lines out;
        for (const std::string& line : Messages(content::Compile(sources).diagnostics))
            if (line.find("warning") != std::string::npos) out.push_back(line);
        return out;
    };
    const std::string told =
        "profiles/p.yaml:19:22: warning: this line refers to the news \"Flu shots free on Saturday\" ('flu', "
        "line "
        "9), which may come after it; both are in one cluster, played in random order: move one of them to "
        "another cluster";
    EXPECT_EQ(warnings(life("Did you see the news? The flu shots are free.")), Lines{told});
    // The news is not about this line's matter, or the line is not about the news.
    EXPECT_EQ(warnings(life("Did you see the news? Rents are up again.")), Lines{});
    // This line has both the word "news" and "flu" from the title and still must not warn, so
    // those two together are not enough.
    EXPECT_EQ(warnings(life("Good news: the flu is gone.")), Lines{});
    // "Hello" shares nothing with the title, which leaves `after` as the only ground for the
    // warning. Column 13 is the name inside the brackets.
    EXPECT_EQ(
        warnings(life("Hello", "    after: [flu]\n")),
        Lines{"profiles/p.yaml:18:13: warning: 'flu' (line 9) may come after 'mum', which follows it; both "
              "are in one cluster, played in random order: move one of them to another cluster"});
    // Compiled directly because the lambda above would drop an error. Only the first message is
    // compared.
    content::SourceSet misspelt = Sources({{"p", life("Hello", "    after: [flu_news]\n")}}, kMembers2);
    misspelt.pictures.insert("pic2");
    EXPECT_EQ(Messages(content::Compile(misspelt).diagnostics).front(),
              "profiles/p.yaml:18:13: error: no situation 'flu_news' in this profile");
}

}  // namespace
