#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "Diagnostics.h"
#include "StoryAnalyzer.h"
#include "StoryLoader.h"
#include "host/Storage.h"

namespace {

const std::string kContent = std::string(KEELSTONE_SOURCE_DIR) + "/content";
const std::string kPictures = std::string(KEELSTONE_SOURCE_DIR) + "/assets/news_pic";

// Reading and compiling report separately: the reading diagnostics stay in here, while those of
// the compile step travel in the returned story for the caller to check. EXPECT is used because
// ASSERT macros return without a value and cannot compile in a function that returns one.
content::CompiledStory CompileShipped() {
    content::Diagnostics reading;
    content::SourceSet sources = content::ReadSourceFolder(kContent, kPictures, reading);
    EXPECT_FALSE(reading.HasErrors());
    return content::Compile(sources);
}

// What the game ships must pass the checks without a single warning.
TEST(ShippedContent, IsClean) {
    content::CompiledStory compiled = CompileShipped();
    std::vector<std::string> problems;
    for (const auto& d : compiled.diagnostics.Sorted()) problems.push_back(content::Diagnostics::Format(d));
    // Comparing whole lists makes a failure print all the problems at once, where a size check
    // would give just a number.
    EXPECT_EQ(problems, std::vector<std::string>{});
    // An empty content folder would have no problems either, so a minimum number of profiles keeps
    // the check above from passing on nothing.
    EXPECT_GE(compiled.story.profiles.size(), 2u);
}

// Every shipped life says when each chapter happens, so that the phone shows the story's days and
// `check` reads its month words against them.
TEST(ShippedContent, EveryChapterIsDated) {
    content::CompiledStory compiled = CompileShipped();
    for (const content::Profile& p : compiled.story.profiles)
        for (const content::Cluster& c : p.clusters)
            EXPECT_TRUE(c.start && c.end) << p.id << ": " << c.id.text;
}

// Every shipped life is a whole story and a deep one: both endings can happen, its size is what
// the game promises, it remembers enough that its choices are real dilemmas, and a random player
// ends well about as often as badly. The figures are read from the JSON that `analyze --json`
// prints, so a later edit cannot flatten a story without this test saying which figure fell.
TEST(ShippedContent, EveryLifeIsWholeAndDeep) {
    content::CompiledStory compiled = CompileShipped();
    EXPECT_GE(compiled.story.profiles.size(), 6u);
    for (const content::Profile& p : compiled.story.profiles) {
        SCOPED_TRACE(p.id);
        // A thousand sampled playthroughs weigh a story that remembers closely enough; the
        // command's full bound is for authors.
        content::ProfileAnalysis a = content::AnalyzeProfile(compiled.story, p, {20000, 1000});
        const std::string figures = content::FormatAnalysis(a);
        const nlohmann::json life = nlohmann::json::parse(content::AnalysisJson({a}))["profiles"][0];
        const nlohmann::json& shape = life["shape"];
        const nlohmann::json& memory = life["memory"];
        EXPECT_TRUE(life["endings"]["good"].get<bool>()) << figures;
        EXPECT_TRUE(life["endings"]["bad"].get<bool>()) << figures;
        EXPECT_GE(life["clusters"].get<int>(), 5);
        EXPECT_LE(life["clusters"].get<int>(), 8);
        EXPECT_GE(life["situations"]["total"].get<int>(), 28) << figures;
        EXPECT_GT(life["situations"]["text"].get<int>(), 0);
        EXPECT_GT(life["situations"]["mail"].get<int>(), 0);
        EXPECT_GE(life["situations"]["news"].get<int>(), 5);
        EXPECT_GE(shape["delayedConsequences"].get<int>(), 6) << figures;
        EXPECT_GE(shape["conditionalSituations"].get<int>(), 3) << figures;
        EXPECT_GE(shape["memberConditions"].get<int>(), 3) << figures;
        EXPECT_GE(shape["chanceTerms"].get<int>(), 2) << figures;
        EXPECT_GE(shape["epilogueLines"]["good"].get<int>(), 4) << figures;
        EXPECT_GE(shape["epilogueLines"]["bad"].get<int>(), 4) << figures;
        EXPECT_LE(10 * memory["dominated"].size(), shape["choices"].get<size_t>()) << figures;
        EXPECT_GE(memory["goodEndingProbability"].get<double>(), 0.35) << figures;
        EXPECT_LE(memory["goodEndingProbability"].get<double>(), 0.65) << figures;
    }
}

// The build puts the compiled stories where the game looks for them.
TEST(ShippedContent, TheBuildShipsTheDatabase) {
    std::string shipped = std::string(KEELSTONE_ASSETS_DIR) + "/Keelstone_db_v1.db";
    ASSERT_TRUE(host::Storage::Exists(shipped)) << shipped;
    std::vector<uint8_t> bytes = host::Storage::ReadAllBytes(shipped);
    // Guards the slice below, which would run past the end of a shorter file. An SQLite file opens
    // with a 16-byte header string whose last byte is a NUL, so 15 bytes are compared.
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 15), "SQLite format 3");
}

}  // namespace

#include "DatabaseBuilder.h"
#include "TestSupport.h"
#include "apps/bank/BankOperations.h"
#include "apps/circle/TeamOperations.h"
#include "host/Object.h"
#include "story/AppCallback.h"
#include "story/AppExecution.h"
#include "story/DbBehaviourModule.h"
#include "story/SituationModule.h"
#include "story/StateLoadingModule.h"

namespace {

using Strings = std::vector<std::string>;

// Walks the nodes the game built next to the nodes the author wrote.
// The nodes a situation reaches through its own follow-ups; those reached only through an
// alternative are built as the alternative's way on, which this comparison does not walk.
int ReachableByNext(const content::Situation& s) {
    std::set<std::string> seen;
    // The walk starts at the first node written, so the situation must have at least one.
    std::vector<const content::Node*> todo{&s.nodes.front()};
    while (!todo.empty()) {
        const content::Node* n = todo.back();
        todo.pop_back();
        // A node reached twice, by a loop or by branches that meet again, is counted once and not
        // expanded again; this is also what ends the walk.
        if (!seen.insert(n->id.text).second) continue;
        for (const content::Field& next : n->next)
            if (const content::Node* target = content::FindNode(s, next.text)) todo.push_back(target);
    }
    return int(seen.size());
}

// Compares recursively: Compare checks one node, then FollowUps pairs its callbacks with the
// written follow-ups and calls Compare on each pair. Make a new comparer for each situation, since
// the node count is never reset.
class TreeComparer {
public:
    explicit TreeComparer(const content::Situation& s) : m_s(s) {}

    void Compare(const std::shared_ptr<AppExecution>& built, const content::Node& written) {
        SCOPED_TRACE(written.dbId);
        // A failed ASSERT leaves just this call, so the caller goes on with the sibling branches.
        // The traces stack up through the recursion and show the ids from the first node down to
        // the failing one.
        ASSERT_TRUE(built);
        EXPECT_EQ(built->AppExe_Id, written.dbId);
        EXPECT_EQ(built->Situation_Id, m_s.dbId);
        ++m_nodes;
        if (auto text = std::dynamic_pointer_cast<TextMsgObj>(built)) {
            Strings lines;
            for (const auto& line : written.lines) lines.push_back(line.text);
            EXPECT_EQ(text->message, lines);
            EXPECT_EQ(text->speaker, written.contact.text);
            EXPECT_EQ(text->playerTalking, written.fromPlayer);
            FollowUps(text->nextText, written, [&](size_t i, const content::Node& next) {
                EXPECT_EQ(text->nextmessage[i], next.lines.front().text);
            });
        } else if (auto mail = std::dynamic_pointer_cast<EmailExecutionObj>(built)) {
            EXPECT_EQ(mail->WithWho, written.contact.text);
            EXPECT_EQ(mail->Subject, written.subject.text);
            EXPECT_EQ(mail->Content, written.body.text);
            EXPECT_EQ(mail->IsPlayerTalking, written.fromPlayer);
            // Option labels are compared only when there is a choice of two; label i belongs to
            // follow-up i.
            if (written.next.size() == 2) {
                EXPECT_EQ(mail->OptionDescription,
                          (Strings{written.options[0].text, written.options[1].text}));
            }
            FollowUps(mail->NextEmailCallback, written, [&](size_t i, const content::Node& next) {
                EXPECT_EQ(mail->NextEmail[i], next.body.text);
            });
        } else if (auto news = std::dynamic_pointer_cast<NewsExec>(built)) {
            EXPECT_EQ(news->title, written.title.text);
            EXPECT_EQ(news->description, written.body.text);
            EXPECT_EQ(news->iconPath, written.picture.text);
            // A news item must have a callback, but it is not followed, so news nodes are leaves
            // in this comparison.
            ASSERT_TRUE(news->appCallback);
        } else {
            ADD_FAILURE() << "unknown node kind";
        }
    }

    int nodes() const { return m_nodes; }

private:
    // The check callable receives the index and the written follow-up, so each app can compare its
    // own parallel list of previews before the recursion goes deeper.
    template <class Check>
    void FollowUps(const std::vector<AppCallbackPtr>& callbacks, const content::Node& written, Check check) {
        // An ending is built as a single callback that leads to no execution, not as an empty
        // list.
        if (written.endsSituation) {
            ASSERT_EQ(callbacks.size(), 1u);
            EXPECT_FALSE(callbacks[0]->AppExecution);
            return;
        }
        // Both lists are indexed by the same i below, so their sizes must agree first. Order
        // matters too: callback i has to lead to written follow-up i.
        ASSERT_EQ(callbacks.size(), written.next.size());
        for (size_t i = 0; i < callbacks.size(); ++i) {
            const content::Node* next = content::FindNode(m_s, written.next[i].text);
            ASSERT_TRUE(next);
            check(i, *next);
            Compare(callbacks[i]->AppExecution, *next);
        }
    }

    // Held by reference, so the situation must outlive the comparer.
    const content::Situation& m_s;
    int m_nodes = 0;
};

TEST(ShippedContent, EverySituationLoadsAsTheTreeTheAuthorWrote) {
    content::CompiledStory compiled = CompileShipped();
    ASSERT_FALSE(compiled.diagnostics.HasErrors());
    // Has to come before BuildDatabase and before any dbId is read, as the loaded ids are compared
    // with those in this same story object.
    content::AssignIds(compiled.story);

    testing_support::HostFixture host;
    host::Object* modules = host::Object::Create("Modules");
    modules->AddComponent<StateLoadingModule>();
    modules->AddComponent<SituationModule>();
    modules->AddComponent<BankOperations>();
    modules->AddComponent<TeamOperations>();
    DbBehaviourModule* loader = modules->AddComponent<DbBehaviourModule>();
    // The database must be in place before the first request to the loader below.
    host::Storage::WriteAllBytes(DbBehaviourModule::WorkingDatabasePath(),
                                 content::BuildDatabase(compiled.story));

    for (const content::Profile& p : compiled.story.profiles) {
        std::vector<int> clusters;
        for (const content::Cluster& c : p.clusters) clusters.push_back(c.dbId);
        EXPECT_EQ(loader->RequestClusterList(p.number), clusters);
        EXPECT_EQ(loader->RequestInitialBankBalance(p.number), p.initialBank);
        for (const content::Cluster& c : p.clusters) {
            // The expected order is the opening first, then the situations as listed. An opening
            // s1 with situations [s2, s3] gives the ids of s1, s2 and s3.
            std::vector<int> open{content::FindSituation(p, c.opening.text)->dbId};
            for (const content::Field& f : c.situations)
                open.push_back(content::FindSituation(p, f.text)->dbId);
            EXPECT_EQ(loader->RequestSituationFromCluster(c.dbId), open);
            for (int situationId : open) {
                const content::Situation* s = nullptr;
                for (const content::Situation& candidate : p.situations)
                    if (candidate.dbId == situationId) s = &candidate;
                SCOPED_TRACE(p.id + "/" + s->id.text);
                TreeComparer comparer(*s);
                comparer.Compare(loader->FetchSituation(c.dbId, situationId, ""), s->nodes.front());
                // Every path is built separately, so the tree has one node per node of every path.
                size_t pathNodes = 0;
                for (const auto& path : content::EnumeratePaths(compiled.story, *s))
                    pathNodes += path.nodes.size();
                // Branches that meet again are built once per branch, so the count lies between
                // two bounds. If a leads to b and c, and both lead to d, four nodes are reachable,
                // the tree has five (a, b, d, c, d) and the two paths together hold six.
                EXPECT_GE(comparer.nodes(), ReachableByNext(*s));
                EXPECT_LE(comparer.nodes(), int(pathNodes));
            }
        }
    }
}

// Every news picture reaches the game's assets as the PNG the news app loads: drawings drawn,
// PNGs copied as they are.
TEST(ShippedContent, TheBuildShipsEveryNewsPicture) {
    int copied = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kPictures)) {
        const std::filesystem::path& source = entry.path();
        if (source.extension() != ".svg" && source.extension() != ".png") continue;
        SCOPED_TRACE(source.filename().string());
        // Just the extension changes: pic.svg and pic.png would both be looked for as pic.png, so
        // two sources must not share a stem.
        std::string built =
            std::string(KEELSTONE_ASSETS_DIR) + "/news_pic/" + source.stem().string() + ".png";
        ASSERT_TRUE(host::Storage::Exists(built)) << built;
        std::vector<uint8_t> bytes = host::Storage::ReadAllBytes(built);
        auto size = content::PngSize(bytes);
        ASSERT_TRUE(size);
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        EXPECT_EQ(*size, (std::pair{960, 540}));
        if (source.extension() == ".png") {
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing the contents of both
            // pictures.
            EXPECT_TRUE(bytes == host::Storage::ReadAllBytes(source.string()));
            ++copied;
        }
    }
    EXPECT_GT(copied, 0) << "no shipped picture is a PNG, so the copy is not exercised";
}

}  // namespace
