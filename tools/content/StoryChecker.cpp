/*
 * Goes through a parsed story and reports mistakes to the caller's Diagnostics, leaving the story
 * unchanged. CheckStory hands both to a Checker, whose Run checks the member catalogue, then each
 * profile from its labels down to single nodes, then what profiles share, such as colours. Ids are
 * resolved by lookup at each level, so an unknown id is reported and then passed over by the later
 * steps. Two sets of results depend on earlier ones: month words are read only when a life's story
 * times are sound, and the playthrough search runs only when no error has been reported. News
 * titles already used and reply lines already reported are remembered for the whole run.
 */
#include "StoryChecker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "PlaythroughSearch.h"
#include "Prose.h"
#include "StoryAnalyzer.h"
#include "story/Condition.h"

namespace content {

// The list is built on the first call and lives as long as the program, so callers may keep the
// reference. CheckColors compares against it exactly, case included: "red" is refused. Its error
// message spells the six names out by itself, so a colour added here must be added there too.
const std::vector<std::string>& ProfileColors() {
    static const std::vector<std::string> kColors = {"Red", "Purple", "Green", "Blue", "Yellow", "Orange"};
    return kColors;
}

namespace {

// Past these a message's bubble fills the screen and a reply no longer fits its button.
constexpr size_t kLongestMessage = 300;  // characters in one text bubble
constexpr size_t kLongestReply = 80;     // characters of a text choice: its node's first line
constexpr size_t kLongestOption = 40;    // characters of an e-mail reply button

// Counts code points, not bytes, by skipping UTF-8 continuation bytes, whose top two bits are 10.
// "é" is the bytes C3 A9 and counts as 1; size() would give 2 and make accented texts look too
// long for their bubble or button.
size_t Characters(std::string_view text) {
    size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string Line(const SourceLoc& loc) { return "line " + std::to_string(loc.line); }

// "line 12", or "profiles/b.yaml:12" when it is in another file.
std::string Where(const SourceLoc& loc, const SourceLoc& from) {
    return loc.file == from.file ? Line(loc) : loc.file + ":" + std::to_string(loc.line);
}

// A word of a text and whether a sentence starts with it.
struct Word {
    // A run of letters and digits as written, case kept, because MonthOf tells "May" from "may" by
    // it.
    std::string text;
    bool opens = false;
};

// Cuts a text into runs of letters and digits; anything else separates words, so "don't" gives
// "don" and "t". The first word opens a sentence, and so does the first one after a full stop,
// '!', '?' or line break.
std::vector<Word> SplitWords(std::string_view text) {
    std::vector<Word> words;
    bool opens = true;
    for (size_t i = 0; i < text.size();) {
        // std::isalnum is undefined for negative values, which the bytes of UTF-8 characters are
        // where char is signed.
        auto c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            size_t start = i;
            while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
            // i already stands on the character that ended the word, so the loop goes on without
            // another step. That character must be looked at itself: in "Yes. May I" the full stop
            // is what marks "May" as opening.
            words.push_back({std::string(text.substr(start, i - start)), opens});
            opens = false;
            continue;
        }
        if (c == '.' || c == '!' || c == '?' || c == '\n') opens = true;
        ++i;
    }
    return words;
}

// Changes ASCII letters only and leaves the bytes of UTF-8 characters as they are, so the length
// and the byte positions stay the same.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The month (1–12) a word names, or 0. "May" and "March" count only capitalised inside a sentence,
// where they cannot be the verbs (unless `loose`, for a word beside another month); short forms only
// capitalised, and not "Jan" or "Mar", which are names and words as often.
int MonthOf(const Word& w, bool loose = false) {
    static const char* kNames[12] = {"january", "february", "march",     "april",   "may",      "june",
                                     "july",    "august",   "september", "october", "november", "december"};
    static const std::vector<std::pair<const char*, int>> kShort = {
        {"Feb", 2}, {"Apr", 4},  {"Jun", 6},  {"Jul", 7},  {"Aug", 8},
        {"Sep", 9}, {"Sept", 9}, {"Oct", 10}, {"Nov", 11}, {"Dec", 12}};
    // Short forms match in exactly this spelling: "Sep" is 9, while "sep" and "SEP" go on to the
    // full names and end as 0.
    for (auto [name, month] : kShort)
        if (w.text == name) return month;
    const std::string lower = Lower(w.text);
    for (int m = 1; m <= 12; ++m) {
        if (lower != kNames[m - 1]) continue;
        // The other ten months count in any case, "october" as well as "OCTOBER", since no verb is
        // spelled like them.
        if (m != 3 && m != 5) return m;
        bool capitalised = w.text[0] == 'M' && lower.substr(1) == w.text.substr(1);
        return loose || (capitalised && !w.opens) ? m : 0;
    }
    return 0;
}

// A leading digit is enough, so "3rd" and "15th" count as well as "2024".
bool IsNumber(const std::string& word) {
    return !word.empty() && std::isdigit(static_cast<unsigned char>(word[0]));
}

// Whether the month at `k` is said to be another time than now: a word of time or a number shortly
// before it in its sentence ("last March", "by the end of April", "due with your April rent", "the
// 3rd of May"), a number right after it ("April 15", "October 2024"), a past tense ("October was
// long"), or another month close by ("January, February and March": a schedule).
bool TalksOfAnotherTime(const std::vector<Word>& words, size_t k) {
    static const std::set<std::string> kBefore = {"last",  "next",    "by",     "until", "till", "til",
                                                  "since", "before",  "after",  "in",    "from", "through",
                                                  "thru",  "to",      "for",    "every", "each", "that",
                                                  "this",  "between", "coming", "past",  "due"};
    static const std::set<std::string> kAfter = {"was", "were", "had"};
    // Looks back at most four words; `back <= k` keeps the unsigned index from going below the
    // first word. In "due with your April rent" April is at k = 3, and back = 3 reaches "due".
    for (size_t back = 1; back <= 4 && back <= k; ++back) {
        const Word& w = words[k - back];
        // A month counts only within two words before: in "January, February and March" the word
        // March finds "February" at back = 2. It is matched loosely, because beside another month
        // a "may" or "march" is taken for the month.
        if (kBefore.count(Lower(w.text)) || IsNumber(w.text) || (back <= 2 && MonthOf(w, true))) return true;
        // Tested after the word itself has been looked at, since the opening word still belongs to
        // this sentence: in "Last March was hard" the word "Last" must count. The loop forwards
        // tests it first, because there an opening word already belongs to the next sentence.
        if (w.opens) break;
    }
    for (size_t ahead = 1; ahead <= 2 && k + ahead < words.size(); ++ahead) {
        const Word& w = words[k + ahead];
        if (w.opens) break;
        // A number counts only directly after the month ("April 15"); the past tense and another
        // month may also stand one word further on, as in "October really was".
        if ((ahead == 1 && IsNumber(w.text)) || kAfter.count(Lower(w.text)) || MonthOf(w, true)) return true;
    }
    return false;
}

// The months (1–12) a span of ISO dates touches, and the month either side of it: last month's
// bill and next month's rent are spoken of as often as this month's.
std::set<int> MonthsNear(const std::string& start, const std::string& end) {
    // Turns a date into a running count of months, year × 12 + month − 1: "2024-12-10" gives 2024
    // × 12 + 11 = 24299. It reads characters 0–3 and 5–6, so the text must be of the form
    // YYYY-MM-DD; std::stoi throws where there are no digits.
    auto index = [](const std::string& iso) {
        return std::stoi(iso.substr(0, 4)) * 12 + std::stoi(iso.substr(5, 2)) - 1;
    };
    std::set<int> months;
    // The running count lets a span cross New Year without a special case. From 2024-12-10 to
    // 2025-01-05 it goes from 24298 to 24301, which % 12 + 1 turns into 11, 12, 1 and 2. A span
    // that touches ten months or more yields all twelve, and then no month word can be out of
    // place.
    for (int m = index(start) - 1; m <= index(end) + 1; ++m) months.insert(m % 12 + 1);
    return months;
}

// Holds references to the story and the diagnostics, so both must outlive it. An instance is good
// for one Run: the news titles it has seen stay in m_titles, and a second Run would report each of
// them as already used.
class Checker {
public:
    Checker(const Story& story, Diagnostics& d) : m_story(story), m_d(d) {}

    void Run() {
        CheckMembers();
        std::map<int, const Profile*> numbers;
        for (const Profile& p : m_story.profiles) {
            // Profiles without a positive number are not compared with each other.
            if (p.number > 0) {
                // emplace keeps the first profile with a number, so if three profiles use number
                // 4, the second and the third are both reported against the first.
                auto [it, fresh] = numbers.emplace(p.number, &p);
                if (!fresh)
                    m_d.Error(p.numberLoc, "number " + std::to_string(p.number) +
                                               " is already used by profile '" + it->second->id + "'");
            }
            CheckProfile(p);
        }
        CheckColors();
        CheckPictures();
        // What a condition can be depends on the whole story: weighed only once it is sound.
        if (!m_d.HasErrors())
            for (const Profile& p : m_story.profiles) CheckSkips(p);
    }

private:
    // One profile per colour. A clash is reported at the profile played later (the higher number,
    // then the later file): that is the one being added, not the one that was already there.
    void CheckColors() {
        std::vector<const Profile*> order;
        for (const Profile& p : m_story.profiles) order.push_back(&p);
        // The sort must be stable: profiles with equal numbers keep their order in the story, and
        // that order decides which of them is reported as the later one.
        std::stable_sort(order.begin(), order.end(),
                         [](const Profile* a, const Profile* b) { return a->number < b->number; });
        std::map<std::string, const Profile*> owners;
        const auto& all = ProfileColors();
        for (const Profile* p : order) {
            const Field& color = p->color;
            // A missing colour gets no message here, and it must not reach `owners`, where two
            // profiles without one would clash.
            if (color.text.empty()) continue;
            if (std::find(all.begin(), all.end(), color.text) == all.end()) {
                m_d.Error(color.loc,
                          "'" + color.text +
                              "' is not a profile colour: use Red, Purple, Green, Blue, Yellow or Orange");
                // An unknown colour is not entered as owned, so two profiles that both say "Pink"
                // each get this error and no clash on top.
                continue;
            }
            auto [it, fresh] = owners.emplace(color.text, p);
            if (!fresh)
                m_d.Error(color.loc, "colour " + color.text + " is already used by profile '" +
                                         it->second->id + "' (" + Where(it->second->color.loc, color.loc) +
                                         ")");
        }
    }

    // The news app shows a picture in a 16:9 frame the width of the phone; SVGs are drawn for it at
    // 960 × 540, PNGs are shown as they are.
    void CheckPictures() {
        // Each picture gets at most one message, from the first case that applies, so the size
        // tests can count on positive sizes. The shape test compares products instead of dividing,
        // and allows about 2 %: 970×540 gives |523800 − 518400| × 50 = 270000, not above 523800,
        // and passes; 1000×540 gives 21600 × 50 = 1080000, above 540000, and is reported. Widths
        // from 960 to 1920 inclusive pass the last two cases.
        constexpr int kWidth = 960, kHeight = 540;
        for (const PngPicture& png : m_story.pngs) {
            // The finding concerns the whole file, so there is no line or column to give.
            const SourceLoc at{png.path, 0, 0};
            const std::string size = std::to_string(png.width) + "×" + std::to_string(png.height);
            if (png.alsoSvg)
                m_d.Error(at, "there is also a " + png.name + ".svg; keep one picture of that name");
            else if (png.width <= 0 || png.height <= 0)
                m_d.Error(at, "this file is not a PNG picture: save it as PNG, or draw it as SVG");
            else if (std::abs(png.width * kHeight - png.height * kWidth) * 50 > png.width * kHeight)
                m_d.Warning(at, "this picture is " + size +
                                    " and would be stretched: news pictures are shown 16:9, as 960×540");
            else if (png.width < kWidth)
                m_d.Warning(at, "this picture is " + size +
                                    ", smaller than the 960×540 it is shown at, and "
                                    "would look blurred");
            else if (png.width > 2 * kWidth)
                m_d.Warning(
                    at, "this picture is " + size +
                            ": scale it to 960×540, which is all the phone shows, to keep the game small");
        }
    }

    // Without a members file there is a single error and nothing else to look at. Otherwise each
    // member is tested for a repeated id, a comma in the name and a repeated name, independently
    // of each other, so one member can get several messages.
    void CheckMembers() {
        if (!m_story.hasMembersFile) {
            m_d.Error({m_story.membersFile, 0, 0}, "the circle catalogue is missing: write members.yaml");
            return;
        }
        std::map<std::string, const Member*> ids, names;
        for (const Member& m : m_story.members) {
            auto [it, fresh] = ids.emplace(m.id.text, &m);
            if (!fresh)
                m_d.Error(m.id.loc,
                          "there is already a member '" + m.id.text + "' (" + Line(it->second->id.loc) + ")");
            if (m.name.text.find(',') != std::string::npos)
                m_d.Error(m.name.loc,
                          "a member's name cannot contain a comma: the circle is stored as a "
                          "comma-separated list");
            // Names need to be unique as well as ids: with two members called "Ana", a leave by
            // name could not tell which of them is meant.
            auto [byName, freshName] = names.emplace(m.name.text, &m);
            if (!freshName)
                m_d.Error(m.name.loc, "the name '" + m.name.text + "' is already used by member '" +
                                          byName->second->id.text + "'; members leave the circle by name");
            Label(m.name);
        }
    }

    // Every text contact has a speed, and every speed belongs to a text contact.
    void CheckTyping(const Profile& p) {
        // Filled while the contacts are checked and used twice afterwards: to find speeds that
        // belong to no contact, and as the candidates for a spelling hint.
        std::vector<std::string> names;
        for (const Field* contact : TextContacts(p)) {
            names.push_back(contact->text);
            if (!FindTypingSpeed(p, contact->text))
                m_d.Warning(contact->loc, "'" + contact->text + "' has no typing speed and types at " +
                                              std::to_string(kDefaultWordsPerMinute) +
                                              " words a minute; give one under 'typing'");
        }
        // A situation whose kind is unknown hides its contact; its speed is not out of place.
        if (std::any_of(p.situations.begin(), p.situations.end(),
                        [](const Situation& s) { return s.broken; }))
            return;
        for (const TypingSpeed& speed : p.typing) {
            // Contacts are compared by their whole text, with any part after '#' included.
            if (std::find(names.begin(), names.end(), speed.contact.text) != names.end()) continue;
            std::string hint = ClosestMatch(speed.contact.text, names);
            m_d.Warning(speed.contact.loc,
                        "'" + speed.contact.text +
                            "' has a typing speed but no text conversation in this profile" +
                            (hint.empty() ? "" : "; did you mean '" + hint + "'?"));
        }
    }

    // The order of the steps matters in the second half. Situations are collected first, clusters
    // are then checked against them, and what follows looks situations up through those clusters.
    void CheckProfile(const Profile& p) {
        for (const Field* f :
             {&p.name, &p.age, &p.education, &p.family, &p.residence, &p.occupation, &p.struggles})
            Label(*f);
        // These two fields are held to the markup rules of CheckProfileMarkup, not to those for
        // labels.
        for (const Field* f : {&p.goal, &p.challenges})
            for (const MarkupProblem& problem : CheckProfileMarkup(f->text)) Report(f->loc, problem);

        if (p.circle.empty())
            m_d.Error(p.circleLoc,
                      "'circle' needs at least one member: the game counts an empty circle as one "
                      "nameless member");
        std::map<std::string, SourceLoc> seen;
        for (const Field& id : p.circle) {
            // An id that is not in the catalogue is reported by MemberRef and still entered in
            // `seen`, so writing it twice is noticed too.
            MemberRef(id);
            auto [it, fresh] = seen.emplace(id.text, id.loc);
            if (!fresh) m_d.Warning(id.loc, "'" + id.text + "' is in the circle twice and counts twice");
        }

        // Looks up situations by id. The first one with an id is kept and checked; a later one
        // with the same id gets only the error about the repetition, and its content is not looked
        // into.
        std::map<std::string, const Situation*> situations;
        for (const Situation& s : p.situations) {
            auto [it, fresh] = situations.emplace(s.id.text, &s);
            if (!fresh)
                m_d.Error(s.id.loc, "there is already a situation '" + s.id.text + "' (" +
                                        Line(it->second->id.loc) + ")");
            else
                CheckSituation(s);
        }

        if (p.clusters.empty() && p.clustersLoc.line > 0)
            m_d.Error(p.clustersLoc, "'clusters' needs at least one cluster");
        // Profile n owns the database ids n×100+1… of clusters and n×1000+1… of situations.
        if (p.clusters.size() > 99) m_d.Error(p.clustersLoc, "a profile has at most 99 clusters");
        // Profile 3 owns cluster ids 301 to 399 and situation ids 3001 to 3999; with 99 and 999 as
        // limits its ids stay below those of profile 4, which begin at 401 and 4001.
        if (p.situations.size() > 999) m_d.Error(p.loc, "a profile has at most 999 situations");
        std::map<std::string, const Cluster*> clusters;
        // For each situation, the cluster that listed it first and where it did so, which the
        // messages about a second listing point back to.
        std::map<std::string, std::pair<const Cluster*, SourceLoc>> placed;
        for (const Cluster& c : p.clusters) {
            auto [it, fresh] = clusters.emplace(c.id.text, &c);
            if (!fresh)
                m_d.Error(c.id.loc, "there is already a cluster '" + c.id.text + "' (" +
                                        Line(it->second->id.loc) + ")");
            if (c.situations.empty())
                m_d.Error(c.id.loc,
                          "cluster '" + c.id.text + "' needs at least one situation besides its opening one");
            // The opening situation and the others are checked as one list, so a situation that
            // opens a cluster and is also listed among the rest is found as a repetition.
            std::vector<const Field*> members;
            if (!c.opening.text.empty()) members.push_back(&c.opening);
            for (const Field& s : c.situations) members.push_back(&s);
            for (const Field* s : members) {
                if (!situations.count(s->text)) {
                    m_d.Error(s->loc, "no situation '" + s->text + "' in this profile");
                    continue;
                }
                // `first` is true when this is the situation's first listing. Otherwise nothing is
                // inserted and `at` is the earlier listing. An unknown id never gets here, so it
                // is reported at each mention as unknown, not as repeated.
                auto [at, first] = placed.emplace(s->text, std::pair{&c, s->loc});
                if (first) continue;
                // Compares the clusters themselves, not their ids, so two clusters with the same
                // id are still told apart.
                if (at->second.first == &c)
                    m_d.Error(s->loc, "situation '" + s->text + "' is already in this cluster (" +
                                          Line(at->second.second) + ")");
                else
                    m_d.Error(s->loc, "situation '" + s->text + "' is already in cluster '" +
                                          at->second.first->id.text + "' (" + Line(at->second.second) +
                                          "); a situation belongs to one cluster");
            }
        }
        for (const Situation& s : p.situations)
            if (!placed.count(s.id.text))
                m_d.Warning(s.id.loc, "situation '" + s.id.text + "' is in no cluster and is never played");
        CheckTyping(p);
        CheckMemory(p);
        CheckOrder(p);
        // CheckMonthWords reads the start and end of a situation's cluster without testing them,
        // so it may run only after a true result here.
        if (CheckStoryTime(p)) CheckMonthWords(p);
    }

    // Every cluster has a story time or none does; each starts after the one before ends; a pinned
    // day lies in its cluster's. True when the life has sound story times to check words against.
    bool CheckStoryTime(const Profile& p) {
        // The first cluster with a story time and the first without one. If both are found the
        // life mixes the two, and one error names the pair, however many clusters are affected.
        const Cluster *timed = nullptr, *untimed = nullptr;
        for (const Cluster& c : p.clusters) {
            // A reference to one of the two pointers, so that the next line fills whichever kind
            // this cluster is.
            const Cluster*& first = c.hasStoryTime ? timed : untimed;
            if (!first) first = &c;
        }
        if (timed && untimed)
            m_d.Error(untimed->id.loc, "cluster '" + untimed->id.text + "' has no story_time, but cluster '" +
                                           timed->id.text + "' has one (" + Line(timed->timeLoc) +
                                           "): give every cluster of a life a story time, or none");
        const Cluster* previous = nullptr;
        // Starts false when no cluster has a story time, which includes a profile without
        // clusters: there is then nothing to check words against.
        bool sound = timed && !untimed;
        for (const Cluster& c : p.clusters) {
            // A cluster may be marked as having a story time and still hold no start date. It
            // makes the result unsound and is left out of the comparison, so the next cluster is
            // measured against the last one that has dates.
            if (!c.start) {
                sound = false;
                continue;
            }
            // `end` is read wherever `start` is set, so the two must be filled together. Starting
            // on the very day the one before ends is refused too: if that ends on the 14th, the
            // 15th is the earliest start.
            if (previous && c.start->day <= previous->end->day) {
                m_d.Error(c.start->iso.loc, "cluster '" + c.id.text + "' starts on " + c.start->iso.text +
                                                ", before cluster '" + previous->id.text + "' has ended (" +
                                                previous->end->iso.text + ", " +
                                                Line(previous->end->iso.loc) +
                                                "); each cluster starts after the one before it ends");
                sound = false;
            }
            // Moves on after an error as well, so each cluster is compared with its neighbour and
            // one wrong date does not put all later clusters at fault.
            previous = &c;
        }
        // Mistakes in a pinned day are reported but do not change the result, which speaks of the
        // clusters' times alone.
        for (const Situation& s : p.situations) {
            if (!s.day) continue;
            const Cluster* home = ClusterOf(p, s.id.text);
            if (!home)
                m_d.Error(s.day->iso.loc, "situation '" + s.id.text +
                                              "' has a story_day but is in no cluster, so it has no story "
                                              "time to lie in");
            else if (!home->hasStoryTime)
                m_d.Error(s.day->iso.loc, "a story_day needs its cluster '" + home->id.text +
                                              "' to have a story_time: give the life's clusters "
                                              "'story_time: {start: …, end: …}'");
            else if (home->start && (s.day->day < home->start->day || s.day->day > home->end->day))
                m_d.Error(s.day->iso.loc, s.day->iso.text + " is outside the story time of cluster '" +
                                              home->id.text + "' (" + home->start->iso.text + " to " +
                                              home->end->iso.text + ", " + Line(home->timeLoc) + ")");
        }
        return sound;
    }

    // Finds the cluster that lists a situation, as its opening or among the others. The first one
    // in the profile's order wins, and the result is null for a situation in no cluster.
    static const Cluster* ClusterOf(const Profile& p, const std::string& situation) {
        for (const Cluster& c : p.clusters) {
            if (c.opening.text == situation) return &c;
            for (const Field& s : c.situations)
                if (s.text == situation) return &c;
        }
        return nullptr;
    }

    // "Your December schedule" in a chapter of October: a line the player reads that names a month
    // its situation can never be in, where the words say it is now (see TalksOfAnotherTime).
    void CheckMonthWords(const Profile& p) {
        static const char* kNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
        // "Pastor June", "April Dawson": a month that is someone's name in this life is not read.
        std::set<std::string> names;
        // Each word of a name goes in on its own: "Pastor June" adds "Pastor" and "June". The
        // comparison further down is exact, so "June" is then left alone throughout this life,
        // while "june" is still read as a month.
        auto name = [&](const std::string& text) {
            for (const Word& w : SplitWords(text)) names.insert(w.text);
        };
        // Everyone who can be in the circle of this life: those who start in it and those whom a
        // node adds or removes.
        std::vector<const Field*> members;
        for (const Field& id : p.circle) members.push_back(&id);
        for (const Situation& s : p.situations)
            for (const Node& n : s.nodes) {
                name(n.contact.text);
                if (n.circle) members.push_back(&n.circle->member);
            }
        // These fields hold ids, while the player's texts use names, so each goes through the
        // catalogue; an id not found there adds nothing.
        for (const Field* id : members)
            if (const Member* m = FindMember(m_story, id->text)) name(m->name.text);
        for (const Situation& s : p.situations) {
            const Cluster* home = ClusterOf(p, s.id.text);
            if (!home || s.otherMonths) continue;
            // A pinned day narrows the span to that single day, so a situation in a long cluster
            // is held to the month of its day and the two beside it.
            const std::string& from = s.day ? s.day->iso.text : home->start->iso.text;
            const std::string& to = s.day ? s.day->iso.text : home->end->iso.text;
            const std::set<int> months = MonthsNear(from, to);
            const std::string when = from == to ? "on " + from : "from " + from + " to " + to;
            // The position is part of the key, so the same words written in two places are
            // reported at both.
            std::set<std::tuple<int, int, std::string>> told;  // a thread's subject is every e-mail's
            for (const Field* text : PlayerTexts(s)) {
                if (!told.insert({text->loc.line, text->loc.column, text->text}).second) continue;
                const std::vector<Word> words = SplitWords(text->text);
                for (size_t k = 0; k < words.size(); ++k) {
                    // For a situation from 2024-10-01 to 2024-10-20 the months are 9, 10 and 11.
                    // In "Your December schedule" the word December gives 12, is nobody's name
                    // here, and has no word of time, number or past tense beside it, so it is
                    // reported.
                    int month = MonthOf(words[k]);
                    if (!month || months.count(month) || names.count(words[k].text) ||
                        TalksOfAnotherTime(words, k))
                        continue;
                    m_d.Warning(text->loc, "'" + words[k].text + "' reads as " + kNames[month - 1] +
                                               " now, but situation '" + s.id.text + "' happens " + when +
                                               " (cluster '" + home->id.text +
                                               "'); mend the words, or write 'other_months: true' on the "
                                               "situation when they mean another time");
                    // One warning per text is enough; the words after it are not read.
                    break;
                }
            }
        }
    }

    // What the player reads of a situation: messages and replies, e-mails, the news, and the lines
    // its bank and circle changes show.
    static std::vector<const Field*> PlayerTexts(const Situation& s) {
        // The pointers lead into the situation's own nodes and are valid as long as it is. Lines
        // and options are taken even when empty, which is harmless because an empty text has no
        // words.
        std::vector<const Field*> texts;
        for (const Node& n : s.nodes) {
            for (const Field& line : n.lines) texts.push_back(&line);
            for (const Field& option : n.options) texts.push_back(&option);
            for (const Field* f : {&n.subject, &n.body, &n.title})
                if (!f->text.empty()) texts.push_back(f);
            if (n.bank) texts.push_back(&n.bank->summary);
            if (n.circle) texts.push_back(&n.circle->message);
        }
        return texts;
    }

    // Marks, conditions and epilogues: every mark read is set somewhere, every condition parses
    // and names real members, every alternative leads to a node.
    void CheckMemory(const Profile& p) {
        // Effects are collected from the whole profile before a condition is looked at, so a mark
        // set further down in the file counts as set. Whether it is set early enough in play is
        // CheckOrder's question. For each mark the first effect that sets it is kept, as the place
        // for the warning about a mark that is never read.
        std::map<std::string, const Effect*> set;
        std::set<std::string> read;
        for (const Situation& s : p.situations)
            for (const Node& n : s.nodes)
                for (const Effect& e : n.effects) {
                    if (!IsMarkName(e.name.text))
                        m_d.Error(e.name.loc, "'" + e.name.text +
                                                  "' is not a mark name: use lower-case letters, digits and "
                                                  "'_', and none of balance, members, member, chance, and, "
                                                  "or, not");
                    set.emplace(e.name.text, &e);
                }
        std::vector<std::string> setNames;
        for (auto& [name, e] : set) setNames.push_back(name);
        // Shared by the conditions of situations, alternatives and epilogue lines, so all three
        // follow the same rules. It also fills `read`, so the search for unread marks must wait
        // until the last of them has been through.
        auto condition = [&](const ConditionField& f) {
            if (f.Empty()) return;
            std::optional<Condition> c;
            try {
                c = Condition::Parse(f.text);
            } catch (const ConditionError& e) {
                // The parser gives the offset of the trouble within the condition, which At turns
                // into a column. What such a condition names cannot be known, so nothing from it
                // is added to `read`.
                m_d.Error(At(f, e.offset), std::string("this condition does not read: ") + e.what());
                return;
            }
            for (const std::string& mark : c->MarksRead()) {
                // Noted as read before the test whether it is set, though only marks that are set
                // are looked up in `read` later.
                read.insert(mark);
                if (set.count(mark)) continue;
                std::string hint = ClosestMatch(mark, setNames);
                m_d.Error(At(f, WordOffset(f.text, mark)),
                          "mark '" + mark + "' is read here but never set in this profile" +
                              (hint.empty() ? "; set it with 'remember'" : "; did you mean '" + hint + "'?"));
            }
            for (const std::string& name : c->MembersNamed()) MemberName(f, name);
            // 0 would always fail and 100 always hold, so both are refused; 1 and 99 are the
            // outermost values allowed.
            for (int percent : c->Chances())
                if (percent < 1 || percent > 99)
                    m_d.Error(At(f, ChanceOffset(f.text, percent)),
                              "chance " + std::to_string(percent) +
                                  " is never in doubt: a chance is a percentage from 1 to 99");
        };
        for (const Situation& s : p.situations) {
            condition(s.when);
            for (const Node& n : s.nodes)
                for (const Alternative& a : n.alternatives) {
                    condition(a.condition);
                    // An alternative that leads to the end of the situation has no node to look
                    // up.
                    if (!a.toEnd && !FindNode(s, a.next.text))
                        m_d.Error(a.next.loc, "no node '" + a.next.text + "' in this situation");
                }
        }
        // Index 0 is the good ending, index 1 the bad one; the loop over k below relies on the
        // same order.
        bool endings[2] = {false, false};
        for (const EpilogueLine& line : p.epilogue) {
            condition(line.condition);
            Label(line.text);
            endings[line.good ? 0 : 1] = true;
        }
        for (auto& [name, e] : set)
            if (!read.count(name))
                m_d.Warning(e->name.loc, "mark '" + name + "' is set but no condition reads it");
        // A life that remembers nothing and has no epilogue keeps the ending page it has always had.
        for (int k = 0; k < 2; ++k)
            if (!endings[k] && (p.hasEpilogue || UsesMemory(p)))
                m_d.Warning(p.epilogueLoc, std::string("this life has no epilogue for its ") +
                                               (k == 0 ? "good" : "bad") +
                                               " ending: add 'epilogue: " + (k == 0 ? "good" : "bad") +
                                               ":' with the lines its ending page shows");
    }

    // Where each situation is played: its cluster, and whether it opens it.
    struct Place {
        // Position in the profile's cluster list, which is the order of play: MayComeAfter takes a
        // higher index as later.
        size_t cluster = 0;
        // The opening situation is played before the others of its cluster, whose order among
        // themselves is random.
        bool opening = false;
    };

    // Situations in no cluster have no entry, so callers must use find and deal with a miss.
    // emplace keeps the first place of a situation listed twice. Keys are addresses within the
    // profile, so the map can be asked with the address of a situation from p.situations.
    static std::map<const Situation*, Place> Places(const Profile& p) {
        std::map<const Situation*, Place> places;
        for (size_t c = 0; c < p.clusters.size(); ++c) {
            if (const Situation* s = FindSituation(p, p.clusters[c].opening.text))
                places.emplace(s, Place{c, true});
            for (const Field& f : p.clusters[c].situations)
                if (const Situation* s = FindSituation(p, f.text)) places.emplace(s, Place{c, false});
        }
        return places;
    }

    // Whether `later` can be played after `s` on some playthrough.
    static bool MayComeAfter(const Place& later, const Place& s) {
        // Within a cluster only the opening has a fixed place. With an opening A and others B and
        // C, B may come after A and after C, but A after neither. The answer is also true for a
        // situation other than the opening compared with itself, so callers must treat that case
        // on their own.
        return later.cluster > s.cluster || (later.cluster == s.cluster && !later.opening);
    }

    // What a situation takes for granted must have come before it in every order: the marks its
    // conditions read, the situations it says it follows, and a news item its lines mention.
    void CheckOrder(const Profile& p) {
        const auto places = Places(p);
        // For each mark, the situations that set it, one entry per effect. A situation that sets a
        // mark in two nodes appears twice, which changes nothing for a search that asks whether
        // some entry fits.
        std::map<std::string, std::vector<const Situation*>> setters;
        for (const Situation& s : p.situations)
            for (const Node& n : s.nodes)
                for (const Effect& e : n.effects) setters[e.name.text].push_back(&s);
        for (const Situation& s : p.situations) {
            auto at = places.find(&s);
            // A situation without a place is never played, so nothing can come too late for it.
            if (at == places.end()) continue;
            ReadsBeforeSet(s, at->second, places, setters);
            for (const Field& id : s.after) {
                const Situation* before = FindSituation(p, id.text);
                if (!before) {
                    m_d.Error(id.loc, "no situation '" + id.text + "' in this profile");
                    continue;
                }
                auto placed = places.find(before);
                // This warning is for an order that can happen, not one that must: two situations
                // of one cluster are reported even if only half of the playthroughs turn them
                // round.
                if (placed != places.end() && before != &s && MayComeAfter(placed->second, at->second))
                    m_d.Warning(id.loc, "'" + id.text + "' (" + Line(before->id.loc) + ") may come after '" +
                                            s.id.text + "', which follows it; " +
                                            Apart(placed->second, at->second));
            }
            MentionsOfNews(p, s, at->second, places);
        }
    }

    // Meant for pairs for which MayComeAfter holds. If their clusters differ, the first must
    // therefore be in the later one, and no third case is needed.
    static std::string Apart(const Place& later, const Place& s) {
        return later.cluster == s.cluster
                   ? "both are in one cluster, played in random order: move one of them to another cluster"
                   : "it is in a later cluster";
    }

    // Warns about a mark read in `s` when none of the situations that set it is sure to have been
    // played by then. One setter in an earlier cluster, or one that opens this cluster, is enough
    // to keep quiet, even if another setter comes later.
    void ReadsBeforeSet(const Situation& s, const Place& place,
                        const std::map<const Situation*, Place>& places,
                        const std::map<std::string, std::vector<const Situation*>>& setters) {
        auto read = [&](const ConditionField& f) {
            if (f.Empty()) return;
            std::optional<Condition> c;
            try {
                c = Condition::Parse(f.text);
            } catch (const ConditionError&) {
                // CheckMemory has already reported a condition that does not parse, so a second
                // message is left out.
                return;
            }
            for (const std::string& mark : c->MarksRead()) {
                auto it = setters.find(mark);
                if (it == setters.end()) continue;  // reported as never set
                // The first setter that may come after `s`, kept for the message. It is set only
                // for situations that have a place, which is why places.at below cannot fail.
                const Situation* later = nullptr;
                bool setBefore = false;
                for (const Situation* setter : it->second) {
                    if (setter == &s) setBefore = true;  // its own nodes may set it on the way
                    auto placed = places.find(setter);
                    if (placed == places.end()) continue;
                    if (!MayComeAfter(placed->second, place))
                        setBefore = true;
                    else if (!later)
                        later = setter;
                }
                if (setBefore || !later) continue;
                m_d.Warning(At(f, WordOffset(f.text, mark)),
                            "mark '" + mark + "' is read here, but on the paths where '" + later->id.text +
                                "' (" + Line(later->id.loc) + ") comes later it can never have been set; " +
                                Apart(places.at(later), place));
            }
        };
        read(s.when);
        for (const Node& n : s.nodes)
            for (const Alternative& a : n.alternatives) read(a.condition);
    }

    // "Did you see the news? The flu came early.": a line that mentions the news, sharing a word
    // with the title of a news item that may come after it.
    void MentionsOfNews(const Profile& p, const Situation& s, const Place& place,
                        const std::map<const Situation*, Place>& places) {
        // News items are not checked for mentions of other news.
        if (s.app == App::News) return;
        for (const Node& n : s.nodes) {
            std::vector<const Field*> texts;
            for (const Field& line : n.lines) texts.push_back(&line);
            if (!n.body.text.empty()) texts.push_back(&n.body);
            for (const Field* text : texts) {
                if (!MentionsTheNews(text->text)) continue;
                // "Did you see the news? The flu came early." leaves the words came, early and
                // flu. A news title "Flu season starts" shares "flu" with it, so the line is taken
                // to refer to that item.
                const std::set<std::string> words = Words(text->text);
                for (const Situation& news : p.situations) {
                    if (news.app != App::News || news.nodes.empty() || &news == &s) continue;
                    // An item named in `after` is left to CheckOrder, which warns by itself if it
                    // may come later; without this the same matter would be reported twice.
                    if (std::find_if(s.after.begin(), s.after.end(),
                                     [&](const Field& f) { return f.text == news.id.text; }) != s.after.end())
                        continue;  // told already
                    auto placed = places.find(&news);
                    if (placed == places.end() || !MayComeAfter(placed->second, place)) continue;
                    // Only the title of the item's first node is compared, which is why an item
                    // without nodes is skipped above.
                    const std::set<std::string> title = Words(news.nodes.front().title.text);
                    if (std::none_of(title.begin(), title.end(),
                                     [&](const std::string& w) { return words.count(w); }))
                        continue;
                    m_d.Warning(text->loc, "this line refers to the news \"" + news.nodes.front().title.text +
                                               "\" ('" + news.id.text + "', " + Line(news.id.loc) +
                                               "), which may come after it; " + Apart(placed->second, place));
                    // Leaves the whole function, so a situation gets at most one such warning, for
                    // the first line and news item that fit.
                    return;
                }
            }
        }
    }

    static bool MentionsTheNews(const std::string& text) {
        const std::string lower = Lower(text);
        for (const char* phrase : {"see the news", "saw the news", "seen the news", "read the news",
                                   "heard the news", "in the news", "on the news"})
            if (lower.find(phrase) != std::string::npos) return true;
        return false;
    }

    // The words of three letters or more, lower case, but for the commonest.
    static std::set<std::string> Words(const std::string& text) {
        // Holds "news" and the verbs "see" and "saw" from the phrases of MentionsTheNews too: they
        // stand in nearly every line that gets this far and would match titles that have nothing
        // else in common.
        static const std::set<std::string> kCommon = {
            "the",  "and",  "for",  "you", "did", "see",  "saw", "news", "with", "are", "was",
            "from", "this", "that", "its", "has", "have", "new", "more", "than", "all", "one"};
        std::set<std::string> words;
        std::string word;
        // The added space ends the last word; without it, a word at the very end of the text would
        // be lost.
        for (char c : Lower(text) + " ") {
            // Bytes of UTF-8 characters stay inside the word, so "café" is not cut at its accent.
            // Digits and punctuation end a word. The minimum of three below is counted in bytes.
            if ((c >= 'a' && c <= 'z') || (static_cast<unsigned char>(c) >= 0x80)) {
                word += c;
                continue;
            }
            if (word.size() >= 3 && !kCommon.count(word)) words.insert(word);
            word.clear();
        }
        return words;
    }

    // Names in conditions are the names the game shows, as the circle holds them.
    void MemberName(const ConditionField& f, const std::string& name) {
        // Without a readable catalogue every name would look unknown, so nothing is said here.
        if (!m_story.membersReadable) return;
        std::vector<std::string> names;
        for (const Member& m : m_story.members) {
            if (m.name.text == name) return;
            names.push_back(m.name.text);
        }
        std::string hint;
        // Someone who wrote the member's id gets the exact name to use; only if no id fits is a
        // similar name looked for.
        if (const Member* byId = FindMember(m_story, name))
            hint = "; conditions name members as the game shows them: \"" + byId->name.text + "\"";
        else if (std::string close = ClosestMatch(name, names); !close.empty())
            hint = "; did you mean \"" + close + "\"?";
        // The name is searched with its quotes, as it stands in the condition. If it is not found
        // that way, the offset is npos and At points at the start of the condition.
        m_d.Error(
            At(f, f.text.find("\"" + name + "\"")),
            "no member named \"" + name + "\" in the circle catalogue (" + m_story.membersFile + ")" + hint);
    }

    // What only a walk through every playthrough shows: conditions the story makes always true or
    // always false, and circle changes and lines that contradict what came before on some path.
    void CheckSkips(const Profile& p) {
        // Only an exact search proves any of it, so the check never samples.
        PlaythroughFigures figures = SearchPlaythroughs(m_story, p, {kCheckSearchStates, 0, true});
        // Where a condition on the balance was asked of a range of balances, both ways on count
        // as possible: a situation may be called playable that is not, never the other way.
        if (figures.tooLarge) return;
        // Situations that can be both played and skipped get no message. "Never played" is tested
        // first, so each situation gets one warning at most.
        for (const SituationSkip& skip : figures.skips) {
            if (!skip.canPlay)
                m_d.Warning(skip.situation->when.loc,
                            "situation '" + skip.id +
                                "' is never played: its condition is false whenever "
                                "it would start");
            else if (!skip.canSkip)
                m_d.Warning(skip.situation->when.loc,
                            "situation '" + skip.id +
                                "' is never skipped: its condition holds whenever it "
                                "would start");
        }
        for (const ContinuityProblem& problem : figures.problems) Continuity(problem);
    }

    // "after 'hank_help' (line 412)": the change that put the member where they are on that path.
    static std::string Cause(const ContinuityProblem& p) {
        // Needs `cause` and `causeSituation` to be set. Continuity asks for the cause first when a
        // member joins or leaves, where null means the starting circle; a member who writes after
        // leaving must come with one. The file name is shown only if it differs from that of the
        // node concerned.
        const SourceLoc& at = p.cause->circle->loc;
        return "'" + p.causeSituation->id.text + "' (" + Where(at, p.node->id.loc) + ")";
    }

    // The findings speak of some playthrough, not of all, so they are warnings worded with "may".
    // Each names the condition that would keep the node or situation off the paths where it does
    // not fit.
    void Continuity(const ContinuityProblem& p) {
        using Kind = ContinuityProblem::Kind;
        if (p.kind == Kind::JoinsTwice)
            m_d.Warning(p.node->circle->loc,
                        p.member + " joins the circle here but may be in it already (" +
                            (p.cause ? "joined in " + Cause(p) : std::string("in the starting circle")) +
                            "), and would count twice; add a condition such as 'not member \"" + p.member +
                            "\"'");
        else if (p.kind == Kind::LeavesAbsent)
            m_d.Warning(p.node->circle->loc,
                        p.member + " leaves the circle here but may not be in it (" +
                            (p.cause ? "left already in " + Cause(p) : std::string("never joined")) +
                            "), and the leave would do nothing; add a condition such as 'member \"" +
                            p.member + "\"'");
        else
            m_d.Warning(p.node->id.loc,
                        p.member + " writes here but may have left the circle (left in " + Cause(p) +
                            "); add a condition such as 'member \"" + p.member +
                            "\"', or 'even_if_left: true' on the situation when the words suit it");
    }

    // Moves a position along the condition's line by an offset into its text. npos means the place
    // was not found, and the start of the condition is used instead.
    static SourceLoc At(const ConditionField& f, size_t offset) {
        SourceLoc loc = f.loc;
        if (offset != std::string::npos) loc.column += int(offset);
        return loc;
    }

    // A mark has to be readable inside a condition, so the words conditions use themselves are
    // refused, and so is a leading digit: "late_rent2" is fine, "2nd_rent" is not. The test for an
    // empty name comes first because name[0] is read at the end.
    static bool IsMarkName(const std::string& name) {
        static const std::set<std::string> kWords = {"balance", "members", "member", "chance",
                                                     "and",     "or",      "not"};
        if (name.empty() || kWords.count(name)) return false;
        return std::all_of(
                   name.begin(), name.end(),
                   [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }) &&
               !(name[0] >= '0' && name[0] <= '9');
    }

    // Where `word` first stands as a word of its own outside quotes.
    static size_t WordOffset(const std::string& text, const std::string& word) {
        // The characters a mark can consist of. A match counts only with none of them on either
        // side, so "rent" is not found within "rent_paid".
        auto isName = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
        bool quoted = false;
        for (size_t i = 0; i < text.size(); ++i) {
            // Each quote mark switches the state, so names in quotes are passed over: in `member
            // "rent" and rent` the word is found at 18, not at 8.
            if (text[i] == '"') quoted = !quoted;
            if (quoted || text.compare(i, word.size(), word) != 0) continue;
            bool before = i == 0 || !isName(text[i - 1]);
            bool after = i + word.size() >= text.size() || !isName(text[i + word.size()]);
            if (before && after) return i;
        }
        return std::string::npos;
    }

    // Finds the "chance" whose number is `percent`, as a condition may hold several. Returns npos
    // if none has it.
    static size_t ChanceOffset(const std::string& text, int percent) {
        for (size_t at = WordOffset(text, "chance"); at != std::string::npos;) {
            size_t digits = text.find_first_not_of(' ', at + 6);
            if (digits != std::string::npos && std::atoi(text.c_str() + digits) == percent) return at;
            // The 6 is the length of "chance". In "chance 30 or chance 70", looking for 70, the
            // first hit at 0 reads 30; the rest from 6 on has the word at 7, so the next place is
            // 0 + 6 + 7 = 13. Cutting the text there is sound because a hit is always outside
            // quotes, which is how WordOffset starts.
            size_t next = WordOffset(text.substr(at + 6), "chance");
            at = next == std::string::npos ? next : at + 6 + next;
        }
        return std::string::npos;
    }

    void CheckSituation(const Situation& s) {
        // The kind of such a situation is unknown, and the checks below depend on it.
        if (s.broken) return;
        std::map<std::string, const Node*> nodes;
        for (const Node& n : s.nodes) {
            auto [it, fresh] = nodes.emplace(n.id.text, &n);
            if (!fresh)
                m_d.Error(n.id.loc, "there is already a node '" + n.id.text + "' in this situation (" +
                                        Line(it->second->id.loc) + ")");
        }
        // Nodes with a repeated id are checked as well, so their texts are looked at even though
        // their id is refused.
        for (const Node& n : s.nodes) CheckNode(s, n);
        if (s.app == App::News) return;
        std::set<std::pair<std::string, int>> warned;  // nodes share their situation's contact
        for (const Node& n : s.nodes)
            if (!n.contact.text.empty() && ParseShownName(n.contact.text).empty() &&
                warned.emplace(n.contact.loc.file, n.contact.loc.line * 1000 + n.contact.loc.column).second)
                m_d.Warning(n.contact.loc,
                            "the part before '#' is the name the phone shows, and it is empty here");
        CheckLoopsAndReach(s);
    }

    // "Ana#work" is shown as "Ana" and "#work" as nothing. Without a '#', find returns npos and
    // substr gives the whole name.
    static std::string ParseShownName(const std::string& name) { return name.substr(0, name.find('#')); }

    // Looks at the node's texts first, then at where it leads. Nodes without follow-ups, and news
    // nodes, stop halfway; the rest go on to the rules for text choices or e-mail replies.
    void CheckNode(const Situation& s, const Node& n) {
        if (s.app == App::News) {
            CheckNews(n);
        } else {
            for (const Field& line : n.lines) {
                Label(line);
                if (size_t length = Characters(line.text); length > kLongestMessage)
                    m_d.Warning(line.loc, "this message is " + std::to_string(length) +
                                              " characters long and fills the screen as one bubble; keep it "
                                              "under " +
                                              std::to_string(kLongestMessage) + " or split it into lines");
            }
            Label(n.subject);
            Label(n.body);
        }
        if (n.bank) Label(n.bank->summary);
        if (n.circle) {
            MemberRef(n.circle->member);
            Label(n.circle->message);
        }
        if (s.app == App::News || !n.hasNext || n.endsSituation) {
            if (s.app == App::Mail && n.hasOptions && !n.options.empty())
                m_d.Error(n.optionsLoc, "'options' are only shown when 'next' lists two replies");
            return;
        }
        // Runs in step with n.next: targets[i] belongs to next[i] and is null if there is no such
        // node. The null has to be kept, or the entries after it would be matched with the wrong
        // follow-up, and the two methods below must test for it.
        std::vector<const Node*> targets;
        for (const Field& next : n.next) {
            const Node* target = FindNode(s, next.text);
            if (!target) m_d.Error(next.loc, "no node '" + next.text + "' in this situation");
            targets.push_back(target);
        }
        if (s.app == App::Text)
            CheckTextChoices(n, targets);
        else
            CheckMailReplies(n, targets);
    }

    void CheckTextChoices(const Node& n, const std::vector<const Node*>& targets) {
        if (n.next.size() > 2) {
            m_d.Error(n.nextLoc, "a text node offers at most two choices; this one has " +
                                     std::to_string(n.next.size()) + " and would never finish");
            return;
        }
        // A single follow-up is no choice and shows no buttons, so the rules for buttons do not
        // apply to it.
        if (n.next.size() != 2) return;
        if (n.next[0].text == n.next[1].text)
            m_d.Warning(n.nextLoc, "both choices lead to '" + n.next[0].text + "'");
        for (size_t i = 0; i < 2; ++i) {
            const Node* t = targets[i];
            if (!t) continue;
            // The button shows the first line of the node it leads to, so the fault lies in that
            // node, but the error points at the entry that makes it a button.
            if (!t->lines.empty() && t->lines[0].text.empty())
                m_d.Error(n.next[i].loc, "choice '" + t->id.text +
                                             "' starts with an empty line, so its button "
                                             "would be blank");
            // The insertion stands last, so only lines that really are too long are entered, and a
            // node that several choices lead to is reported the first time only.
            if (!t->lines.empty() && Characters(t->lines[0].text) > kLongestReply &&
                m_longReplies.insert(t).second)
                m_d.Warning(t->lines[0].loc, "this first line is a reply button, and its " +
                                                 std::to_string(Characters(t->lines[0].text)) +
                                                 " characters do not fit on it; keep it under " +
                                                 std::to_string(kLongestReply));
            if (!t->fromPlayer)
                m_d.Warning(n.next[i].loc, "choice '" + t->id.text +
                                               "' is said by the contact; its first line "
                                               "becomes a button the player taps");
        }
        // Two entries for the same node have had their own warning above, so this one is for
        // different nodes that begin with the same line.
        if (targets[0] && targets[1] && !targets[0]->lines.empty() && !targets[1]->lines.empty() &&
            targets[0] != targets[1] && targets[0]->lines[0].text == targets[1]->lines[0].text)
            m_d.Warning(n.nextLoc, "both choice buttons would read '" + targets[0]->lines[0].text + "'");
    }

    void CheckMailReplies(const Node& n, const std::vector<const Node*>& targets) {
        if (n.next.size() > 2) {
            m_d.Error(n.nextLoc, "an e-mail offers at most two replies; this one has " +
                                     std::to_string(n.next.size()) + " and would stay unanswered for ever");
            return;
        }
        // Labels and replies are matched by position, which is why there must be exactly as many
        // labels as entries, two of each.
        if (n.next.size() == 2) {
            if (!n.hasOptions)
                m_d.Error(n.nextLoc,
                          "an e-mail with two replies needs 'options': one label per entry of 'next'");
            else if (n.options.size() != 2)
                m_d.Error(n.optionsLoc,
                          "'options' needs exactly two labels, one per entry of 'next'; it has " +
                              std::to_string(n.options.size()));
            if (n.next[0].text == n.next[1].text)
                m_d.Warning(n.nextLoc, "both replies lead to '" + n.next[0].text + "'");
            for (size_t i = 0; i < 2; ++i)
                if (targets[i] && !targets[i]->fromPlayer)
                    m_d.Warning(n.next[i].loc, "reply '" + targets[i]->id.text +
                                                   "' is written by the contact, yet "
                                                   "the reply window shows it as the player's");
        } else if (n.hasOptions) {
            m_d.Error(n.optionsLoc, "'options' are only shown when 'next' lists two replies");
        }
        // The labels are checked even when their number is wrong or they would not be shown, so
        // all their mistakes come up in one run.
        for (const Field& option : n.options) {
            if (option.text.find(',') != std::string::npos)
                m_d.Error(option.loc,
                          "an option label cannot contain a comma: options are stored as a "
                          "comma-separated list");
            if (option.text.empty()) m_d.Error(option.loc, "an option label cannot be empty");
            if (Characters(option.text) > kLongestOption)
                m_d.Warning(option.loc, "an option label of " + std::to_string(Characters(option.text)) +
                                            " characters does not fit its button; keep it under " +
                                            std::to_string(kLongestOption));
            Label(option);
        }
    }

    void CheckNews(const Node& n) {
        Label(n.title);
        Label(n.body);
        // m_titles spans all profiles, so the earlier use may be in another file, which Where then
        // names. Empty titles are left out, as two of them would clash.
        if (!n.title.text.empty()) {
            auto [it, fresh] = m_titles.emplace(n.title.text, n.title.loc);
            if (!fresh)
                m_d.Error(n.title.loc, "the news title '" + n.title.text + "' is already used (" +
                                           Where(it->second, n.title.loc) +
                                           "); the game marks news as read by title");
        }
        const std::string& picture = n.picture.text;
        // A news item may go without a picture.
        if (picture.empty()) return;
        bool nameOk = std::all_of(picture.begin(), picture.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        });
        // A name with characters that are not allowed gets this error alone; whether such a
        // picture exists is asked only for well-formed names, which are compared without their
        // file ending.
        if (!nameOk)
            m_d.Error(n.picture.loc, "'" + picture +
                                         "' is not a picture name: use lower-case letters, digits, '_' "
                                         "and '-' (a file in " +
                                         m_story.picturesDir + "/)");
        else if (!m_story.pictures.count(picture))
            m_d.Error(n.picture.loc, "there is no picture '" + picture + "' (" + m_story.picturesDir + "/" +
                                         picture + ".svg or .png)");
    }

    // Loops make the loader build for ever; nodes nobody leads to are never shown.
    void CheckLoopsAndReach(const Situation& s) {
        // The search starts at the first node, and front() on an empty list is undefined.
        if (s.nodes.empty()) return;
        // New is a node not visited yet, Open one on the way from the first node to the current
        // one, Done one whose ways have all been followed. `trail` holds the Open nodes in order,
        // so the two must change together.
        enum class Mark { New, Open, Done };
        std::map<std::string, Mark> mark;
        std::vector<std::string> trail;
        // A std::function, because a lambda cannot call itself by its own name.
        std::function<void(const Node&)> visit = [&](const Node& n) {
            mark[n.id.text] = Mark::Open;
            trail.push_back(n.id.text);
            // The ways a condition may open count as much as the plain follow-ups, both for loops
            // and for reaching a node.
            std::vector<Field> ways = n.next;
            for (const Alternative& a : n.alternatives)
                if (!a.toEnd) ways.push_back(a.next);
            if (!n.endsSituation)
                for (const Field& next : ways) {
                    const Node* t = FindNode(s, next.text);
                    // Unknown ids are reported by CheckNode and CheckMemory.
                    if (!t) continue;
                    Mark m = mark.count(t->id.text) ? mark[t->id.text] : Mark::New;
                    // A way to an Open node closes a loop. For a → b → c → b the trail is a, b, c;
                    // the search finds b in it and the message reads "b → c → b". The target is
                    // not visited again, which is what lets the recursion end.
                    if (m == Mark::Open) {
                        std::string loop;
                        auto from = std::find(trail.begin(), trail.end(), t->id.text);
                        for (auto it = from; it != trail.end(); ++it) loop += *it + " → ";
                        m_d.Error(next.loc, "node '" + n.id.text + "' leads back to '" + t->id.text + "' (" +
                                                loop + t->id.text + "); a situation must not loop");
                    } else if (m == Mark::New) {
                        // A node that is Done is passed over: two choices that meet again in one
                        // node are allowed, and each node is visited only once however many ways
                        // lead there.
                        visit(*t);
                    }
                }
            trail.pop_back();
            mark[n.id.text] = Mark::Done;
        };
        visit(s.nodes.front());
        // Strictly more than the limit: ten two-way choices in a row that each rejoin give 1024
        // and stay quiet, eleven give 2048 and are reported. The count is a double, so it is
        // rounded to a whole number for the message.
        if (double paths = CountPaths(s); paths > kPathWarning)
            m_d.Warning(s.id.loc, "situation '" + s.id.text + "' has " + std::to_string(std::llround(paths)) +
                                      " paths, more than " + std::to_string(int(kPathWarning)) +
                                      " can be read or tested; let some choices end the situation");
        // A node has an entry only if the search came to it, so a missing one means that no way
        // leads there from the first node.
        for (const Node& n : s.nodes)
            if (!mark.count(n.id.text))
                m_d.Warning(n.id.loc, "node '" + n.id.text + "' is never reached from the first node '" +
                                          s.nodes.front().id.text + "'");
    }

    // Quiet for an empty id and when the catalogue could not be read, since then every id would
    // look unknown. MemberName does the same for names in conditions.
    void MemberRef(const Field& id) {
        if (id.text.empty() || !m_story.membersReadable || FindMember(m_story, id.text)) return;
        std::vector<std::string> ids;
        for (const Member& m : m_story.members) ids.push_back(m.id.text);
        std::string hint = ClosestMatch(id.text, ids);
        m_d.Error(id.loc, "no member '" + id.text + "' in the circle catalogue (" + m_story.membersFile +
                              ")" + (hint.empty() ? "" : "; did you mean '" + hint + "'?"));
    }

    void Label(const Field& f) {
        for (const MarkupProblem& problem : CheckLabelMarkup(f.text)) Report(f.loc, problem);
    }

    // A problem marked `lost` becomes an error and any other a warning, so the former also keeps
    // the playthrough search in Run from starting.
    void Report(const SourceLoc& loc, const MarkupProblem& problem) {
        if (problem.lost)
            m_d.Error(loc, problem.message);
        else
            m_d.Warning(loc, problem.message);
    }

    const Story& m_story;
    Diagnostics& m_d;
    // Where each news title was first used, for all profiles together.
    std::map<std::string, SourceLoc> m_titles;
    std::set<const Node*> m_longReplies;  // reported once, however many choices lead there
};

}  // namespace

// Returns nothing: the caller reads the outcome from `diagnostics`. Errors already in it when it
// is passed in count as well when Run decides on the playthrough search.
void CheckStory(const Story& story, Diagnostics& diagnostics) { Checker(story, diagnostics).Run(); }

}  // namespace content
