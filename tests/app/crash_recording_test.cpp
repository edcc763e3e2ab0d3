/*
 * Crashes on purpose under a CrashRecording guard and reads what is left on disk. EXPECT_EXIT runs
 * its block in a child process, so the signal ends the child while the test goes on to open the
 * file.
 */
#include "app/crash_recording.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

namespace app {
namespace {

TEST(CrashRecording, ACrashWritesTheRecordingNamesItAndStillEndsAsTheCrash) {
    const test::TempDir folder;
    const std::filesystem::path file = folder.path() / "crash.replay";
    // KilledBySignal fails on an ordinary exit, so the guard has to write its file and then still
    // let the signal end the process.
    EXPECT_EXIT(
        {
            const CrashRecording recording(file, [] { return std::string("match3-replay 2\n"); });
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "crashed; the recording that reproduces it: .*crash");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "match3-replay 2\n");

    // Gone with its guard: a later crash writes nothing.
    std::filesystem::remove(file);
    EXPECT_EXIT(
        {
            {
                const CrashRecording recording(file, [] { return std::string("x"); });
            }
            std::raise(SIGABRT);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace app
