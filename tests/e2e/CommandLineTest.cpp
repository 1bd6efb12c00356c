/*
 * Runs the game with chosen arguments and environment through e2e::Run and judges it from outside,
 * by exit code, printed text and the files it leaves. A start that is refused must give exit code
 * 2 and a single line with the reason; the help, version and manual page calls must give 0. Runs
 * that need files get temporary folders, so a case does not depend on what an earlier test left
 * behind. The log tests compare the terminal's text with the log file once the time stamps are cut
 * off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameRun.h"
#include "TestSupport.h"

namespace {

// A mistake on the command line, or a folder the game cannot use, ends the run with exit code 2
// and one line saying what is wrong.
TEST(CommandLine, BadArgumentsExitWithTwoAndOneLineSayingWhy) {
    testing_support::TempDir data, empty, damaged;
    const std::string dir = data.path();
    {
        std::ifstream whole(std::string(KEELSTONE_ASSETS_DIR) + "/Keelstone_db_v1.db", std::ios::binary);
        // Keeps just the first 20000 bytes of the shipped database, under its proper name. The
        // game finds the file and its header, and has to notice that the rest is missing.
        std::string start(20000, '\0');
        whole.read(start.data(), std::streamsize(start.size()));
        std::ofstream(damaged.File("Keelstone_db_v1.db"), std::ios::binary) << start;
    }
    // Every case shares one data folder, and the --continue case relies on no game being stored
    // there. A case that really starts a game must not be put before it.
    struct Case {
        std::vector<std::string> args;
        std::string reason;  // a piece of the one line
    } cases[] = {
        {{"--autoplay", "sometimes"}, "sometimes"},
        {{"--new-game", "1", "--continue"}, "excludes"},
        {{"--fixed-dt", "0"}, "fixed-dt"},
        {{"--time-scale", "fast"}, "time-scale"},
        {{"--no-such-option"}, "no-such-option"},
        {{"--scene", "Nowhere"}, "no scene named Nowhere"},
        {{"--lang", "xx"}, "there is no language xx (en, es, en-XA, ar-XB)"},
        {{"--assets", empty.File("missing")}, "does not exist"},
        {{"--assets", empty.path()}, "has no Keelstone_db_v1.db"},
        {{"--assets", damaged.path()}, "is damaged"},
        {{"--continue"}, "no stored game to continue"},
        {{"--transcript", empty.File("no/such/folder/play.jsonl")}, "cannot write the transcript"},
        {{"--new-game", "999", "--max-seconds", "600"}, "there is no profile 999"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", dir, "--time-scale", "100"};
        // A case that brings its own --assets must not get the good folder as well. Only the first
        // argument is looked at, so --assets has to come first in such a case.
        if (c.args.front() != "--assets") args.insert(args.end(), {"--assets", KEELSTONE_ASSETS_DIR});
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.front());
        const e2e::RunResult run = e2e::Run(args);
        EXPECT_EQ(run.exitCode, 2) << run.errors;
        const std::vector<std::string> reasons = run.ReasonLines();
        // Fatal, because reasons[0] is read next; it also rules out a second line of explanation.
        ASSERT_EQ(reasons.size(), 1u) << run.errors;
        EXPECT_NE(reasons[0].find(c.reason), std::string::npos) << reasons[0];
    }
}

TEST(CommandLine, HelpListsEveryOptionAndExitsWithZero) {
    const e2e::RunResult run = e2e::Run({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    // This list is kept by hand, so a new option is covered here only once it is added.
    for (const char* option : {"--data-dir", "--assets", "--headless", "--fixed-dt", "--time-scale", "--seed",
                               "--max-seconds", "--new-game", "--continue", "--autoplay", "--quit-at-end",
                               "--transcript", "--screenshot", "--screenshot-at", "--window-scale", "--lang"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string, so callers have to check for text they
// expect.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CommandLine, VersionAndManualPageComeFromTheOptionTable) {
    const e2e::RunResult version = e2e::Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 matches only at the very start, so this tests how the output begins.
    EXPECT_EQ(version.output.rfind("keelstone ", 0), 0u) << version.output;

    const e2e::RunResult help = e2e::Run({"--help"});
    const e2e::RunResult man = e2e::Run({"--man-page"});
    EXPECT_EQ(man.exitCode, 0);
    EXPECT_EQ(man.output.rfind(".TH KEELSTONE 6", 0), 0u);
    // Every long option --help lists is in the page, written the roff way.
    std::istringstream lines(help.output);
    // Counts the options found, so that a change in the help layout cannot leave the loop with
    // nothing to check.
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("--");
        if (at == std::string::npos) continue;
        // Takes the first option on the line, up to a space or comma. With neither present the
        // length is larger than what is left, and substr stops at the end of the line.
        std::string name = line.substr(at, line.find_first_of(" ,", at) - at);
        std::string roff;
        // roff needs "\-" for a real minus sign, so --new-game is looked for as \-\-new\-game.
        for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(man.output.find(roff), std::string::npos) << name;
        ++options;
    }
    EXPECT_GT(options, 10);
    EXPECT_EQ(man.output.find("man\\-page"), std::string::npos) << "the page lists its own hidden switch";
}

// The log file's lines without the date and time before each.
std::string WithoutTimes(const std::string& log) {
    std::istringstream lines(log);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        // The stamp is 24 characters with its closing space: a ten-character date, a space, the
        // time to the second, a point at index 19 and three more digits. The length is tested
        // first so that a short line is not read past its end.
        EXPECT_TRUE(line.size() >= 24 && line[4] == '-' && line[10] == ' ' && line[19] == '.') << line;
        // The check above does not stop the function, and substr throws when it starts past the
        // end, so the cut is limited to the line's length.
        out += line.substr(std::min<size_t>(24, line.size())) + "\n";
    }
    return out;
}

// The log file keeps every line; the terminal gets what its level lets through.
TEST(CommandLine, APlaythroughIsSilentOnTheTerminalUnlessAskedToTalk) {
    struct Case {
        std::string flag;
        bool talks;
    } cases[] = {{"", false}, {"--quiet", false}, {"--verbose", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // A new folder for each case, so the log read below holds this run alone.
        testing_support::TempDir data;
        std::vector<std::string> args = e2e::FastPlay(data.path());
        args.insert(args.end(), {"--new-game", "1", "--autoplay", "first", "--seed", "7"});
        // The case without a flag adds nothing, since an empty string would reach the game as an
        // argument of its own.
        if (!c.flag.empty()) args.push_back(c.flag);
        const e2e::RunResult run = e2e::Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        const std::string log = WithoutTimes(ReadFile(data.File("keelstone.log")));
        // Shows that the log really holds the playthrough; otherwise an empty log would equal an
        // empty terminal and the --verbose case would prove nothing.
        EXPECT_NE(log.find("Returned Value: "), std::string::npos);
        if (c.talks)
            EXPECT_EQ(run.errors, log);
        else
            EXPECT_EQ(run.errors, "");
    }
    // A reason to stop still reaches a quiet terminal.
    testing_support::TempDir data;
    // The folder is new and holds no stored game, so --continue has to be refused even under
    // --quiet.
    const e2e::RunResult refused = e2e::Run(
        {"--headless", "--quiet", "--data-dir", data.path(), "--assets", KEELSTONE_ASSETS_DIR, "--continue"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.ReasonLines().size(), 1u) << refused.errors;
}

// Over ssh or on a console: one line on what to do, and not a file written.
TEST(CommandLine, WithoutADisplayTheGameSaysSoAndWritesNothing) {
    testing_support::TempDir scratch;
    // Only a name inside the temporary folder, not created here, so if it exists afterwards the
    // game made it.
    const std::string data = scratch.File("data");
    // The variables are blanked so the test gives the same result on a desktop. XDG_RUNTIME_DIR is
    // among them because Wayland's socket is looked up there.
    const e2e::RunResult run = e2e::Run(
        {"--data-dir", data, "--assets", KEELSTONE_ASSETS_DIR, "--transcript", scratch.File("play.jsonl")},
        "", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"XDG_RUNTIME_DIR", ""}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, "keelstone: no display was found; run with --headless to play without a window\n");
    EXPECT_FALSE(std::filesystem::exists(data));
    EXPECT_FALSE(std::filesystem::exists(scratch.File("play.jsonl")));
}

}  // namespace

namespace {

// A machine without sound: the window plays on, and the terminal gets one line about it.
TEST(CommandLine, WithoutSoundOneLineSaysTheGameRunsSilently) {
    testing_support::TempDir data;
    // There is no --headless here, so the normal window path runs, on SDL's dummy video driver
    // that needs no screen. The audio driver's name matches none that SDL has, which makes opening
    // sound fail on any machine. Nobody plays, so --max-seconds bounds the run.
    const e2e::RunResult run =
        e2e::Run({"--data-dir", data.path(), "--assets", KEELSTONE_ASSETS_DIR, "--fixed-dt", "0.05",
                  "--time-scale", "100", "--max-seconds", "20"},
                 "", {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "no-such-sound-system"}});
    EXPECT_EQ(run.exitCode, 3);
    // Compares the whole of the error text, so a repeated warning or an extra line from the sound
    // library would fail.
    EXPECT_EQ(run.errors, "[warning] No sound device could be opened; the game runs without sound.\n");
}

}  // namespace
