/*
 * Runs the game's executable through the shell and checks that a recorded play, replayed, ends in
 * the same state. The tests see only what a script would: exit status, standard output and
 * standard error. Most first record a game into a scratch folder, then replay the file as it is or
 * after editing its text to provoke one particular message. The last test replays the recordings
 * kept in the source tree.
 */
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

struct Ran {
    // Stays -1 when the command could not be started or did not exit normally, so it never passes
    // for a success.
    int status = -1;
    std::string out;  ///< standard output
    std::string err;  ///< standard error
};

// The game's executable, as a player or a script runs it.
Ran Match3(const std::string& args, const test::TempDir& scratch) {
    // popen gives a pipe for standard output only, so errors go to a file. Each run overwrites it.
    const fs::path err = scratch.path() / "stderr.txt";
    // The paths are quoted here against spaces, but args goes to the shell as it is, so callers
    // quote their own paths.
    const std::string command =
        std::string("'") + MATCH3_EXECUTABLE + "' " + args + " 2>'" + err.string() + "'";
    Ran ran;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return ran;
    char buffer[4096];
    // Reads until the command closes its output. Lines longer than the buffer arrive in pieces and
    // are joined again.
    while (std::fgets(buffer, sizeof buffer, pipe))
        ran.out += buffer;
    // Waits for the command to end, so the error file is complete when it is read below.
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    ran.err = text.str();
    return ran;
}

// Processor time differs from run to run. The pattern takes the comma and space after the number
// too: {"cpu_s": 0.42, "moves": 9} becomes {"moves": 9}.
std::string WithoutCpu(const std::string& line) {
    return std::regex_replace(line, std::regex(R"("cpu_s": [0-9.]+, )"), "");
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Content() {
    return std::string("--content '") + MATCH3_SOURCE_CONTENT + "'";
}

TEST(ReplayCommand, ABotsPlayRecordedPlaysBackToTheSameLineApartFromItsProcessorTime) {
    const test::TempDir scratch;
    const std::string file = (scratch.path() / "r.txt").string();
    const std::vector<std::string> plays = {"--level 5 --bot greedy --seed 3",
                                            "--level 9 --bot random --seed 2 --boosters"};
    // Both plays use the same file, so the second recording replaces the first.
    for (const std::string& play : plays) {
        const Ran recorded =
            Match3("play --headless " + play + " --record '" + file + "' " + Content(), scratch);
        ASSERT_EQ(recorded.status, 0) << recorded.err;
        const Ran replayed =
            Match3("play --replay '" + file + "' --headless " + Content(), scratch);
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(WithoutCpu(replayed.out), WithoutCpu(recorded.out));
        // Two lines that both lacked the state would also be equal, so its presence is checked
        // separately.
        EXPECT_NE(recorded.out.find("\"state\": \""), std::string::npos) << recorded.out;
    }
}

TEST(ReplayCommand, DamagedRecordingsExitWithTheLineNamedAndALongOneStopsAtTheGamesEnd) {
    const test::TempDir scratch;
    const fs::path file = scratch.path() / "r.txt";
    ASSERT_EQ(
        Match3("play --headless --level 3 --seed 1 --record '" + file.string() + "' " + Content(),
               scratch)
            .status,
        0);
    const std::string good = ReadFile(file);
    // Everything before this line is the header; the cases below cut and insert text around it.
    const std::size_t events = good.find("events\n");
    ASSERT_NE(events, std::string::npos);
    // Line numbers of the text as written: the events come after the header.
    const int eventsLine =
        static_cast<int>(std::count(good.begin(), good.begin() + static_cast<long>(events), '\n')) +
        1;
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {good.substr(0, good.rfind("end ")), "the recording stops before its end line"},
        {good.substr(0, events + 7) + "12 action swap 1 1\n" + good.substr(events + 7),
         ":" + std::to_string(eventsLine + 1) + ": 'swap 1 1' is not an action"},
        {"match3-replay 3\n", ":1: recorded by a newer match3"},
        {std::regex_replace(good, std::regex("content [0-9a-f]+"), "content 00000000000000aa"),
         ":2: recorded on other content"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the game reads it.
        std::ofstream(file, std::ios::binary) << c.text;
        const Ran ran =
            Match3("play --replay '" + file.string() + "' --headless " + Content(), scratch);
        EXPECT_NE(ran.status, 0) << c.text;
        // An expected text that starts with a colon names a line, and then the message must name
        // the file as well.
        if (c.error.starts_with(":")) {
            EXPECT_NE(ran.err.find(file.string()), std::string::npos) << ran.err;
        }
        EXPECT_NE(ran.err.find(c.error), std::string::npos) << ran.err;
    }

    // Actions recorded past the end of the game are left unplayed, and said so.
    const std::size_t end = good.rfind("end ");
    // The new action lies far beyond the steps the game lasts, and the end line is moved behind it
    // so that the file is still well formed. All the original actions are played, which leaves
    // exactly one over.
    const std::string longer = good.substr(0, end) + "999990 action decline\nend 999999\n";
    std::ofstream(file, std::ios::binary) << longer;
    const Ran ran =
        Match3("play --replay '" + file.string() + "' --headless " + Content(), scratch);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.err.find("1 recorded actions after it were not played"), std::string::npos)
        << ran.err;
}

TEST(ReplayCommand, ARecordingThatPlaysToAnotherStateIsAFault) {
    const test::TempDir scratch;
    const fs::path file = scratch.path() / "r.txt";
    ASSERT_EQ(
        Match3("play --headless --level 2 --seed 5 --record '" + file.string() + "' " + Content(),
               scratch)
            .status,
        0);
    // Only the recorded hash changes. Content and events stay as they were, so the file is
    // accepted and played to its end, and the difference appears in the final comparison.
    const std::string text =
        std::regex_replace(ReadFile(file), std::regex("state [0-9a-f]+"), "state 0123456789abcdef");
    std::ofstream(file, std::ios::binary) << text;
    const Ran ran =
        Match3("play --replay '" + file.string() + "' --headless " + Content(), scratch);
    // Exactly 1, where the damaged files above may exit with any status but 0.
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("this build played the recording to state"), std::string::npos)
        << ran.err;
}

// Recordings made once, by the release build, with the content as it stands: every build
// (debug, release, the sanitizers') must play each to the state it recorded. After a content
// change, scripts/record-replays.sh makes them again.
TEST(ShippedRecordings, PlayBackToTheStateTheyRecorded) {
    const test::TempDir scratch;
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(MATCH3_SOURCE_REPLAYS)) {
        if (entry.path().extension() != ".replay") continue;
        ++seen;
        const Ran ran = Match3(
            "play --replay '" + entry.path().string() + "' --headless " + Content(), scratch);
        EXPECT_EQ(ran.status, 0) << entry.path() << ": " << ran.err;
        const std::string text = ReadFile(entry.path());
        // The line break in front makes this match only at the start of a line. It is 7 characters
        // long with the space, and the hash after it is 16 digits.
        const std::size_t at = text.find("\nstate ");
        ASSERT_NE(at, std::string::npos) << entry.path();
        const std::string state = text.substr(at + 7, 16);
        // The replay's exit status is not relied on alone: the state it prints must be the one in
        // the file.
        EXPECT_NE(ran.out.find("\"state\": \"" + state + "\""), std::string::npos)
            << entry.path() << ": " << ran.out;
    }
    // An empty folder would pass the loop without playing anything.
    EXPECT_GE(seen, 3) << "the shipped recordings live in tests/replays/";
}

}  // namespace
}  // namespace app
