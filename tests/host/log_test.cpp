/*
 * Checks logging and the link filter: what a log listener hears and on which thread, how a file
 * log stamps, rotates and caps its files, and which addresses count as openable. Log is shared by
 * the whole process, so the tests that produce lines put a ScopedMemoryLog in place first, and
 * listeners must be removed before the locals they capture go away. File contents are read back
 * after the FileLog that wrote them has left its block. The link test is a plain table run through
 * one function.
 */
#include "host/log.hpp"

#include "host/log_file.hpp"
#include "host/platform.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace host {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives a test its own folder, named after the running test. current_test_info() is null outside a
// test, so construct this only inside a test body. The folder is also cleared on entry, because a
// run that crashed never reached the destructor.
class TempFolder {
  public:
    TempFolder() {
        path = std::filesystem::temp_directory_path() /
               ("match3-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

TEST(Log, ListenersHearEveryLineOnTheirThreadAndLinesOfOtherThreadsWhenTheyAsk) {
    ScopedMemoryLog sink;
    std::vector<std::string> heard;
    // The lambda captures heard by reference, so RemoveListener below has to run before heard goes
    // out of scope.
    const int id = Log::AddListener([&](LogLevel level, std::string_view message) {
        heard.push_back((level == LogLevel::Warning ? "w " : "i ") + std::string(message));
        // A listener that logs is heard by the sink, never by itself again.
        Log::Info("echo");
    });
    Log::Warning("careful");
    // Joining first means the worker's line has certainly been logged, so its absence from heard
    // shows queueing and not a race.
    std::thread([] { Log::Info("from a worker"); }).join();
    EXPECT_EQ(heard, (std::vector<std::string>{"w careful"}))
        << "a worker's line waits for the listener's thread";
    Log::DeliverQueued();
    EXPECT_EQ(heard, (std::vector<std::string>{"w careful", "i from a worker"}));
    Log::RemoveListener(id);
    Log::Info("after");
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(sink.Contains("echo"));
    EXPECT_TRUE(sink.Contains("after"));
}

TEST(FileLog, WritesStampedLinesAndRotatesWithinItsCap) {
    TempFolder folder;
    const auto path = folder.path / "match3.log";
    {
        // The cap is 1024 bytes with two older files kept. A line here takes roughly 76 bytes, so
        // 60 lines make about 4500, more than the 3072 that three files can hold, and the oldest
        // lines must fall away.
        FileLog log(path, 1024, 2);
        log.Attach();
        ScopedMemoryLog quiet;
        for (int i = 0; i < 60; ++i)
            Log::Warning("line " + std::to_string(i) + " with\na break and some words to fill it");
    }
    const std::string newest = ReadFile(path);
    EXPECT_NE(newest.find("warning: line 59 with a break"), std::string::npos)
        << "one message, one line";
    EXPECT_TRUE(std::filesystem::exists(folder.path / "match3.log.1"));
    EXPECT_TRUE(std::filesystem::exists(folder.path / "match3.log.2"));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "match3.log.3")) << "only two kept";
    for (const char* name : {"match3.log", "match3.log.1", "match3.log.2"})
        EXPECT_LE(std::filesystem::file_size(folder.path / name), 1024u) << name;
    // The lines are dated: "YYYY-MM-DD HH:MM:SS warning: ...".
    EXPECT_EQ(newest.substr(4, 1), "-");
    // The stamp fills offsets 0 to 18, so the level begins at offset 19.
    EXPECT_EQ(newest.substr(19, 10), " warning: ");

    // A log already past its cap at start (a bigger cap before) is set aside first.
    std::ofstream(path, std::ios::binary) << std::string(3000, 'x') << '\n';
    {
        // Opening finds 3001 bytes against a cap of 1024 and moves the old file aside before the
        // first write.
        FileLog again(path, 1024, 2);
        again.Write(LogLevel::Info, "fresh start");
    }
    EXPECT_EQ(ReadFile(path).find('x'), std::string::npos);
    EXPECT_NE(ReadFile(path).find("info: fresh start"), std::string::npos);
    // The old file is moved whole, 3000 letters and a newline, so a rotated file can be larger
    // than the current cap.
    EXPECT_EQ(std::filesystem::file_size(folder.path / "match3.log.1"), 3001u);
}

TEST(FileLog, AFolderThatCannotBeWrittenDropsLinesWithOneWarning) {
    ScopedMemoryLog sink;
    FileLog log("/nonexistent-folder-for-match3/match3.log");
    EXPECT_FALSE(log.open());
    log.Write(LogLevel::Info, "lost quietly");
    EXPECT_TRUE(sink.Contains("cannot be written"));
}

TEST(Links, OnlyPlainWebAddressesAndThePlatformsOwnStoreSchemeOpen) {
    struct Case {
        const char* url;
        const char* storeScheme;
        bool openable;
    };
    // The scheme is matched without regard to case and a host must follow it. A store link opens
    // only when its scheme equals the one given: the same market link is refused with "" and
    // accepted with "market".
    const Case cases[] = {
        {"https://zarvo.games/match3", "", true},
        {"http://example.com", "", true},
        {"HTTPS://example.com/a?b=c#d", "", true},
        {"", "", false},
        {"zarvo.games/match3", "", false},
        {"https://", "", false},
        {"https:///path", "", false},
        {"https://user@evil.example/", "", false},
        {"file:///etc/passwd", "", false},
        {"javascript:alert(1)", "", false},
        {"https://example.com/a b", "", false},
        {"https://example.com/\"; rm -rf ~", "", false},
        {"https://example.com/`id`", "", false},
        {"https://example.com/\n", "", false},
        {"market://details?id=games.zarvo.match3", "", false},
        {"market://details?id=games.zarvo.match3", "market", true},
        {"itms-apps://itunes.apple.com/app/id123", "market", false},
        {"itms-apps://itunes.apple.com/app/id123", "itms-apps", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenableLink(c.url, c.storeScheme), c.openable) << c.url;
}

}  // namespace
}  // namespace host
