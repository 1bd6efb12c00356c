/*
 * Compiles small profiles assembled from strings and compares the resulting messages, word for
 * word, with the expected ones. Life lays out the clusters and the rest of the profile, Text and
 * Plain supply the situations, and Diagnostics compiles the whole and keeps the messages of one
 * kind. The expected messages contain line and column numbers, so a change to the text that these
 * builders produce, even by one space, moves the places that the tests expect.
 */
#include <gtest/gtest.h>

#include "StorySources.h"

// When a life happens: the clusters' story times, the days situations are pinned to, and the
// words that name a month the situation can never be in.
namespace {

using namespace content_test;
using Lines = std::vector<std::string>;

// Two clusters, on lines 6 and 7; the situations start on line 9, each a text of one message.
std::string Life(const std::string& first, const std::string& second, const std::string& situations) {
    return "number: 1\nname: Ann\ncolor: Red\nbank: 100\n"
           "clusters:\n"
           "  - {id: c1, opening: a, situations: [b]" +
           first +
           "}\n"
           "  - {id: c2, opening: c, situations: [d]" +
           second +
           "}\n"
           "situations:\n" +
           situations + "circle: [amy]\nepilogue: {good: [Fine.], bad: [Broke.]}\ntyping: {Cy: 120}\n";
}

// In a cluster's line the text before this takes 40 columns and ", story_time: " another 14, so
// the value begins at column 55. The start date follows "{start: " at column 63 and the end date
// is at column 80, which are the places named in the errors below.
const std::string kOctober = ", story_time: {start: 2025-10-01, end: 2025-10-26}";
const std::string kNovember = ", story_time: {start: 2025-11-03, end: 2025-11-20}";

// A situation of one message `line` from Cy, with `fields` on the situation.
std::string Text(const std::string& id, const std::string& line = "Hello", const std::string& fields = "") {
    // `fields` goes between the contact and the nodes and needs its own leading comma. For an id
    // of one letter, the value of a story_day starts at column 48. The quoted message starts at
    // column 58 without fields and moves right by their length. `line` is put between double
    // quotes as it is, so it must not contain one.
    return "  - {id: " + id + ", app: text, contact: Cy" + fields + ", nodes: [{id: n, say: \"" + line +
           "\", next: end}]}\n";
}

// The parameters are extra fields for situations b and c, not message texts. Each message is
// "Hello", which names no month, so the words themselves give no cause for a warning.
std::string Plain(const std::string& b = "", const std::string& c = "") {
    return Text("a") + Text("b", "Hello", b) + Text("c", "Hello", c) + Text("d");
}

// `kind` is searched for in the whole formatted line, so it can be a severity such as "error" or a
// phrase such as "reads as". Messages of other kinds are dropped: an empty result means that none
// of this kind was reported, not that the profile gave no messages. The order of the messages is
// kept.
Lines Diagnostics(const std::string& profile, const std::string& kind) {
    auto compiled = content::Compile(Sources({{"p", profile}}));
    Lines out;
    for (const std::string& line : Messages(compiled.diagnostics))
        if (line.find(kind) != std::string::npos) out.push_back(line);
    return out;
}

// Each fault is expected to give exactly one error, so a bad date must not set off further
// complaints about its cluster. The first two cases are the two accepted forms: all clusters
// dated, or none.
TEST(StoryTime, FaultsAreReportedWhereTheyAreWritten) {
    struct Case {
        const char* what;
        std::string profile;
        Lines errors;
    };
    // 2025 is not a leap year, which makes February 29 a well-formed date that does not exist. An
    // end that is too early is reported at the end date, column 80, while a missing end is
    // reported at the whole value, column 55. Clusters may not share a day: c1 ends on 2025-10-26,
    // so c2 starting on that same day is already an error.
    const std::vector<Case> cases = {
        {"both clusters dated, one after the other", Life(kOctober, kNovember, Plain()), {}},
        {"no story time at all", Life("", "", Plain()), {}},
        {"a day that is not in the calendar",
         Life(", story_time: {start: 2025-02-29, end: 2025-03-02}", kNovember, Plain()),
         {"profiles/p.yaml:6:63: error: 'start' must be a date written year-month-day, as in 2025-10-14, not "
          "'2025-02-29'"}},
        {"a date written another way",
         Life(kOctober, ", story_time: {start: 3 Nov 2025, end: 2025-11-20}", Plain()),
         {"profiles/p.yaml:7:63: error: 'start' must be a date written year-month-day, as in 2025-10-14, not "
          "'3 Nov 2025'"}},
        {"an end before the start",
         Life(", story_time: {start: 2025-10-26, end: 2025-10-01}", kNovember, Plain()),
         {"profiles/p.yaml:6:80: error: this story time ends on 2025-10-01, before it starts on 2025-10-26"}},
        {"a single date",
         Life(", story_time: 2025-10-01", kNovember, Plain()),
         {"profiles/p.yaml:6:55: error: 'story_time' must give a start and an end, as in {start: 2025-10-01, "
          "end: 2025-10-26}"}},
        {"no end",
         Life(", story_time: {start: 2025-10-01}", kNovember, Plain()),
         {"profiles/p.yaml:6:55: error: a story time needs 'end'"}},
        {"one cluster dated and the other not",
         Life(kOctober, "", Plain()),
         {"profiles/p.yaml:7:10: error: cluster 'c2' has no story_time, but cluster 'c1' has one (line 6): "
          "give every cluster of a life a story time, or none"}},
        {"a cluster that starts before the one before it ends",
         Life(kOctober, ", story_time: {start: 2025-10-26, end: 2025-11-20}", Plain()),
         {"profiles/p.yaml:7:63: error: cluster 'c2' starts on 2025-10-26, before cluster 'c1' has ended "
          "(2025-10-26, line 6); each cluster starts after the one before it ends"}},
        {"a pinned day outside its cluster",
         Life(kOctober, kNovember, Plain(", story_day: 2025-11-04")),
         {"profiles/p.yaml:10:48: error: 2025-11-04 is outside the story time of cluster 'c1' (2025-10-01 to "
          "2025-10-26, line 6)"}},
        {"a pinned day in a life without story time",
         Life("", "", Plain(", story_day: 2025-11-04")),
         {"profiles/p.yaml:10:48: error: a story_day needs its cluster 'c1' to have a story_time: give the "
          "life's clusters 'story_time: {start: …, end: …}'"}},
        {"a pinned day on a situation in no cluster",
         Life(kOctober, kNovember, Plain() + Text("e", "Hello", ", story_day: 2025-10-04")),
         {"profiles/p.yaml:13:48: error: situation 'e' has a story_day but is in no cluster, so it has no "
          "story time to lie in"}},
    };
    for (const Case& c : cases) {
        // Adds the case's description to a failure, and since the check is an EXPECT the remaining
        // cases still run.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Diagnostics(c.profile, "error"), c.errors);
    }
}

// The line `line` said in situation b, in cluster c1 (October unless `first` says otherwise), or on
// the day b is pinned to.
Lines MonthWarnings(const std::string& line, const std::string& fields = "",
                    const std::string& first = kOctober) {
    // The second cluster needs dates because a life dates all its clusters or none. Starting on
    // 2025-12-22, it also leaves room for a first cluster that runs until 2025-12-20. The other
    // situations say only "Hello", so a month warning can come only from b.
    return Diagnostics(Life(first, ", story_time: {start: 2025-12-22, end: 2025-12-30}",
                            Text("a") + Text("b", line, fields) + Text("c") + Text("d")),
                       "warning");
}

// The warning for `word` in situation b's message, which starts at `column` of line 10.
std::string Warning(const std::string& word, const std::string& month,
                    const std::string& when = "from 2025-10-01 to 2025-10-26", int column = 58) {
    // `word` is the month as the message writes it and `month` its full name, as with 'Feb' and
    // February. `column` is where the message begins, not the word, so "Your December schedule is
    // ready." and "it's january and the heat is off" share column 58. A pinned day changes both
    // `when` and the column.
    return "profiles/p.yaml:10:" + std::to_string(column) + ": warning: '" + word + "' reads as " + month +
           " now, but situation 'b' happens " + when +
           " (cluster 'c1'); mend the words, or write 'other_months: true' on the situation when they mean "
           "another time";
}

TEST(StoryTime, AMonthNamedAsNowOutsideTheSituationsDaysIsWarned) {
    struct Case {
        const char* line;
        Lines warnings;
    };
    // The cluster covers 2025-10-01 to 2025-10-26. Neighbouring lines differ in the one thing that
    // decides: "The Feb bill" is warned about but "Rent for Feb" is not, and "The Sept bill"
    // passes because September adjoins October. A small letter does not stop a month from being
    // read, as january shows, yet "march" used as a verb stays silent. May needs words around it
    // that make it the present month.
    const std::vector<Case> cases = {
        {"Happy October!", {}},
        {"Your December schedule is ready.", {Warning("December", "December")}},
        {"it's january and the heat is off", {Warning("january", "January")}},
        {"Rent for Feb is late.", {}},   // "for": another month's rent
        {"The Sept bill is late.", {}},  // next to the span: last month's bill
        {"The Feb bill is late.", {Warning("Feb", "February")}},
        // Words that name another time.
        {"I'll pay you back in March.", {}},
        {"Last April was worse.", {}},
        {"By the end of April it's paid.", {}},
        {"The check is due April 15.", {}},
        {"Payments remain for January, February, March and April.", {}},
        {"April was a long month.", {}},
        // "May" and "March" are verbs as often as months.
        {"You may apply at the office.", {}},
        {"May I come by?", {}},
        {"The office said we have until May.", {}},
        {"Can you believe it's May already?", {Warning("May", "May")}},
        {"They march on the statehouse.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(MonthWarnings(c.line), c.warnings);
    }
}

// Each step changes one thing about a line whose result is known. In the last one, April is part
// of a contact's name in situation b, and that also silences the word in situation c, which
// belongs to the other cluster; the names are therefore gathered over the whole life.
TEST(StoryTime, APinnedDayNarrowsTheMonthsAndTheAuthorMaySayTheWordsAreMeant) {
    // October to December: a cluster's span allows what one of its days does not.
    const std::string autumn = ", story_time: {start: 2025-10-01, end: 2025-12-20}";
    EXPECT_EQ(MonthWarnings("The Dec rent went out.", "", autumn), Lines{});
    // The same words passed above because the span reaches into December. Pinned to October 1, the
    // situation is no longer in or next to that month. The field ", story_day: 2025-10-01" is 23
    // characters long and moves the message from column 58 to 81.
    EXPECT_EQ(MonthWarnings("The Dec rent went out.", ", story_day: 2025-10-01", autumn),
              Lines{Warning("Dec", "December", "on 2025-10-01", 81)});
    // This line gives a warning in the test above with the same October cluster, so the field
    // alone silences it.
    EXPECT_EQ(MonthWarnings("Your December schedule is ready.", ", other_months: true"), Lines{});
    // A month that is a name in this life is not read as a month.
    EXPECT_EQ(Diagnostics(Life(kOctober, kNovember,
                               Text("a") +
                                   "  - {id: b, app: text, contact: April Dawes, nodes: [{id: n, say: Hi, "
                                   "next: end}]}\n" +
                                   Text("c", "Say hi to April for me.") + Text("d")),
                          "reads as"),
              Lines{});
}

}  // namespace
