#include <gtest/gtest.h>

#include <set>

#include "Catalogue.h"
#include "GameRun.h"
#include "StringsExport.h"
#include "TestSupport.h"
#include "database/Sqlite.h"
#include "database/Translations.h"
#include "host/Storage.h"

namespace {

using nlohmann::json;

struct Lines {
    std::set<std::string> spanish, english;
};

// A life's lines as the shipped Spanish catalogue has them.
Lines Catalogue(const std::string& life) {
    const std::string path = std::string(KEELSTONE_SOURCE_DIR) + "/content/translations/es/" + life + ".po";
    content::Diagnostics d;
    content::Catalogue c = content::ReadPo(host::Storage::ReadAllText(path), path, d);
    EXPECT_FALSE(d.HasErrors());
    Lines lines;
    for (const content::PoEntry& e : c.entries) {
        lines.spanish.insert(e.translation);
        lines.english.insert(e.source);
    }
    return lines;
}

// What a player read in one transcript event: messages, reply buttons, subjects, headlines, bank
// and circle lines, the ending page.
std::vector<std::string> Read(const json& line) {
    const std::string kind = line["event"];
    if (kind == "message") return {line["text"]};
    if (kind == "choice") return {line["label"]};
    if (kind == "email") return {line["subject"]};
    if (kind == "news") return {line["title"]};
    if (kind == "bank") return {line["summary"]};
    if (kind == "circle") return {line["message"]};
    if (kind == "ending") return line["epilogue"].get<std::vector<std::string>>();
    return {};
}

struct Life {
    const char* id;
    const char* number;
};

class SpanishPlay : public ::testing::TestWithParam<Life> {};

// A life played in Spanish by both built-in players reaches both endings, and every story line on
// the way, and every e-mail kept in the history, is the catalogue's Spanish. Lines that are not the
// story's (the interface's own) are left to the interface's catalogue.
TEST_P(SpanishPlay, ReachesBothEndingsWithEveryStoryLineInSpanish) {
    const Lines lines = Catalogue(GetParam().id);
    std::set<bool> endings;
    for (const char* policy : {"first", "second"}) {
        SCOPED_TRACE(policy);
        testing_support::TempDir data;
        const std::string transcript = data.File("play.jsonl");
        std::vector<std::string> args = e2e::FastPlay(data.path());
        for (const char* a : {"--new-game", GetParam().number, "--lang", "es", "--autoplay", policy, "--seed",
                              "5", "--max-seconds", "1000000", "--transcript", transcript.c_str()})
            args.emplace_back(a);
        e2e::RunResult run = e2e::Run(args, transcript);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        size_t read = 0;
        for (const json& line : run.transcript) {
            for (const std::string& text : Read(line)) {
                ++read;
                EXPECT_TRUE(lines.spanish.count(text) || !lines.english.count(text))
                    << "shown in English: " << text;
                EXPECT_TRUE(lines.spanish.count(text) || line["event"] == "bank")
                    << "not the catalogue’s Spanish: " << text;
            }
            if (line["event"] == "ending") endings.insert(line["good"].get<bool>());
        }
        EXPECT_GT(read, 100u);
        DataBank::Connection db(data.File("Keelstone.db"));
        DataBank::Statement mails = db.Prepare("SELECT Content FROM MailHistory");
        int kept = 0;
        while (mails.Step())
            for (const std::string& paragraph : DataBank::SplitParagraphs(mails.Text(0))) {
                ++kept;
                EXPECT_TRUE(lines.spanish.count(paragraph)) << "e-mail kept in English: " << paragraph;
            }
        EXPECT_GT(kept, 20);
        DataBank::Statement news = db.Prepare("SELECT count(*) FROM News WHERE ShowOrder > 0");
        ASSERT_TRUE(news.Step());
        EXPECT_GE(news.Int(0), 5) << "news shown in Spanish must still be marked shown";
    }
    EXPECT_EQ(endings, (std::set<bool>{false, true}));
}

INSTANTIATE_TEST_SUITE_P(Lives, SpanishPlay, ::testing::Values(Life{"dalia", "1"}, Life{"samira", "4"}),
                         [](const auto& test) { return std::string(test.param.id); });

}  // namespace
