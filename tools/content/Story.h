#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Diagnostics.h"

// The story as the author wrote it, with the place of every value so that checks can point at it.
namespace content {

// A text the author wrote (already typeset) or a short name, with where it was written.
struct Field {
    std::string text;
    SourceLoc loc;
};

struct Member {
    Field id;
    Field name;  // the name the game shows and the circle keeps
    Field note;
    int index = 0;  // Team.ID, assigned in catalogue order from 1
};

enum class App { Text, Mail, News };

// A day of the story as the author wrote it (2025-10-14), and which day of the calendar it is.
struct StoryDate {
    Field iso;
    int day = 0;  // days since 1970-01-01, so that dates compare and subtract
};

struct BankChange {
    int64_t cents = 0;
    Field summary;
    SourceLoc loc;
};

enum class CircleAction { Join, Leave, Message };

struct CircleChange {
    Field member;  // a member id of the catalogue
    CircleAction action = CircleAction::Message;
    Field message;
    SourceLoc loc;
};

// A mark change a node makes when it is finished: `set NAME N` or `add NAME N`.
struct Effect {
    bool add = false;
    Field name;
    int64_t value = 0;
    SourceLoc loc;  // of the whole entry
};

// A condition as the author wrote it; `text` is kept verbatim and `loc` is where its first
// character is, so a fault at byte k of the text is at column loc.column + k.
struct ConditionField {
    std::string text;
    SourceLoc loc;
    bool Empty() const { return text.empty(); }
};

// One alternative of a node's follow-up: taken instead of it when the condition holds.
struct Alternative {
    size_t position = 0;  // which follow-up of the node (0 = first) it replaces
    ConditionField condition;
    Field next;  // a node of the situation, or "end"
    bool toEnd = false;
};

// One story node. Text nodes use `lines`; e-mails `subject`, `body` and `options`; a news item
// is a single node with `title`, `body` and `picture`.
struct Node {
    Field id;
    Field contact;  // the conversation it belongs to (Speaker); its situation's unless the node names one
    bool fromPlayer = false;
    std::vector<Field> lines;
    SourceLoc linesLoc;
    Field subject;
    Field body;
    Field title;
    Field picture;
    std::vector<Field> options;
    bool hasOptions = false;
    SourceLoc optionsLoc;

    bool hasNext = false;
    bool endsSituation = false;  // next: end
    std::vector<Field> next;     // follow-up node ids, when not the end
    SourceLoc nextLoc;

    std::optional<BankChange> bank;
    std::optional<CircleChange> circle;
    std::vector<Effect> effects;            // remember:, applied in order when the node is finished
    std::vector<Alternative> alternatives;  // branch:, tried in order per follow-up

    std::string dbId;  // Text.ID / Mail.ID / News.ID
};

struct Situation {
    Field id;
    App app = App::Text;
    Field contact;            // the conversation partner of texts and e-mails
    Field subject;            // default subject of an e-mail thread
    std::vector<Node> nodes;  // the first node starts the situation
    ConditionField when;      // played only when this holds (empty: always)
    // Situations its lines refer to ("did you see the news?"): they must have come before it.
    std::vector<Field> after;
    SourceLoc afterLoc;
    // Its contact may write here even after leaving the circle: the author has read it that way.
    bool evenIfLeft = false;
    std::optional<StoryDate> day;  // story_day: the one day it happens
    // Its words name a month outside its story time on purpose ("the March bill"): not warned.
    bool otherMonths = false;
    int dbId = 0;
    bool broken = false;  // its kind is unknown: it exists for references, but is not checked further
};

// How fast one contact of a profile types in the messenger, as the author gave it.
struct TypingSpeed {
    Field contact;  // the name exactly as the conversation's `contact` writes it
    int wordsPerMinute = 0;
    SourceLoc loc;  // of the number
};

// A contact whose speed the profile leaves out types at this many words per minute.
inline constexpr int kDefaultWordsPerMinute = 140;
// Speeds outside this range are refused: slower looks frozen, faster cannot be read.
inline constexpr int kMinWordsPerMinute = 10, kMaxWordsPerMinute = 600;

struct Cluster {
    Field id;
    Field opening;                        // the situation the cluster starts with
    std::vector<Field> situations;        // the others, played in random order
    std::optional<StoryDate> start, end;  // story_time: when it happens in the story, when sound
    bool hasStoryTime = false;            // written, sound or not
    SourceLoc timeLoc;
    int dbId = 0;
};

// One line of the ending page: shown for its ending when its condition holds (empty: always).
struct EpilogueLine {
    bool good = true;
    ConditionField condition;
    Field text;
};

struct Profile {
    std::string id;  // the file's name without ".yaml"
    std::string file;
    SourceLoc loc;

    int number = 0;
    SourceLoc numberLoc;
    Field name, color, age, education, family, residence, occupation, struggles, goal, challenges;
    int64_t initialBank = 0;
    SourceLoc bankLoc;
    std::vector<Field> circle;
    SourceLoc circleLoc;
    std::vector<Cluster> clusters;
    SourceLoc clustersLoc;
    std::vector<Situation> situations;
    std::vector<TypingSpeed> typing;
    std::vector<EpilogueLine> epilogue;
    SourceLoc epilogueLoc;
    bool hasEpilogue = false;
};

// A news picture kept as a PNG, with the pixel size its header gives (0 × 0 when it is no PNG).
struct PngPicture {
    std::string path;  // as shown in messages
    std::string name;  // without ".png"
    int width = 0, height = 0;
    bool alsoSvg = false;  // a drawing of the same name exists: only one can be the picture
};

struct Story {
    std::string membersFile;  // as shown in messages
    bool hasMembersFile = false;
    // False when the catalogue could not be read at all: references to members are then not
    // checked, since every one of them would fail for that one reason.
    bool membersReadable = false;
    std::vector<Member> members;
    std::vector<Profile> profiles;
    // Names of the news pictures that exist, without extension.
    std::set<std::string> pictures;
    std::vector<PngPicture> pngs;
    std::string picturesDir;
};

// Lookups by short name; none when absent.
const Member* FindMember(const Story& story, std::string_view id);
const Situation* FindSituation(const Profile& profile, std::string_view id);
const Node* FindNode(const Situation& situation, std::string_view id);
const Profile* FindProfile(const Story& story, std::string_view id);
const TypingSpeed* FindTypingSpeed(const Profile& profile, std::string_view contact);

// The contacts a profile's text conversations are with, each once, in the order they first appear.
std::vector<const Field*> TextContacts(const Profile& profile);
// A text contact's words per minute: the profile's, else the default.
int WordsPerMinute(const Profile& profile, std::string_view contact);

const char* AppName(App app);

// Whether the profile remembers anything: marks, situation conditions or alternatives.
bool UsesMemory(const Profile& profile);  // "Text", "Mail", "News": the Situation.APP values

}  // namespace content
