// The profile on the real file store: saves interrupted by a kill, and damaged files.
#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "profile/user_profile_utils.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Zarvo {
namespace {

namespace fs = std::filesystem;
using host::DateTime;
using host::DateTimeKind;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "profile-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

const host::FakeClock kClock(DateTime::FromCivil(2024, 5, 6, 7, 8, 9, DateTimeKind::Utc), 3600);

/// Two records that differ in every key, with enough scores to make a save several KB.
UserProfile Record(int variant) {
    UserProfile p;
    p.name = variant == 0 ? "old" : "new name";
    p.facebookID = variant == 0 ? "" : "fb";
    p.current_level = variant == 0 ? 40 : 41;
    p.next_life_time = kClock.LocalNow().AddSeconds(variant * 60.0);
    p.daily_raward = DateTime::FromCivil(2024, 5, 7 + variant, 10);
    p.Set("life", 3 + variant);
    p.Set("seed", 1000 * (variant + 1));
    for (int level = 1; level <= 400; ++level)
        p.SetScore(level, level * 100 + variant);
    p.lastSave = kClock.UtcNow();
    return p;
}

UserProfile ReadBack(const fs::path& file) {
    host::FileKeyValueStore store(file);
    return UserProfileUtils::ReadProfileFromDevice(store, kClock);
}

/// Average seconds of one whole-profile save to `file`.
double MeasureSave(const fs::path& file) {
    host::FileKeyValueStore store(file);
    UserProfile record = Record(1);
    constexpr int kRuns = 10;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i)
        UserProfileUtils::WriteProfileOnDevice(record, store, kClock);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

TEST(ProfileOnFileStore, ASaveKilledAtAnyPointLeavesTheOldOrTheNewWholeRecord) {
    TempFolder folder;
    const fs::path file = folder.path() / "store.txt";
    const UserProfile records[2] = {Record(0), Record(1)};

    // Each child saves the other record, then alternates. Kill delays span a few saves, scaled to
    // this machine's disk, and follow its load: a kill that changed nothing makes the next delays
    // longer, one that changed the record shorter, so both outcomes keep happening.
    // A disk still writing back a build behind us makes every flushed save wait for all of
    // it, and the kill delays below would stretch to match: start from a written-back disk.
    ::sync();
    const double save = MeasureSave(folder.path() / "measure.txt");
    const double firstDelayUs = 300 + 1.5e6 * save;
    double maxDelayUs = firstDelayUs;
    std::mt19937 random(20240506);

    fs::path temp = file;
    temp += ".tmp";
    int seen[2] = {0, 0};
    int killedMidSave = 0;
    {
        host::FileKeyValueStore store(file);
        UserProfile record = records[0];
        ASSERT_TRUE(UserProfileUtils::WriteProfileOnDevice(record, store, kClock));
    }
    int before = 0;  // the record on disk as each child starts
    for (int round = 0; round < 200; ++round) {
        fs::remove(temp);  // left by the previous kill; a fresh one shows this kill's timing
        // The child says when it starts saving, so the kill delay is measured from there and
        // not from the fork, whose cost swings with the machine's load.
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            host::FileKeyValueStore store(file);
            const char go = 1;
            if (::write(started[1], &go, 1) != 1) ::_exit(1);
            for (int i = 0;; ++i) {  // until killed
                UserProfile record = records[(before + 1 + i) % 2];
                UserProfileUtils::WriteProfileOnDevice(record, store, kClock);
            }
        }
        ::close(started[1]);
        char go = 0;
        ASSERT_EQ(::read(started[0], &go, 1), 1);
        ::close(started[0]);
        std::uniform_int_distribution<int> delayUs(0, static_cast<int>(maxDelayUs));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        killedMidSave += fs::exists(temp) ? 1 : 0;

        host::ScopedMemoryLog log;
        const UserProfile after = ReadBack(file);
        ASSERT_TRUE(log.entries.empty()) << "round " << round << ": " << log.entries[0].message;
        const bool isFirst = after == records[0];
        const bool isSecond = after == records[1];
        ASSERT_TRUE(isFirst || isSecond) << "round " << round << ": " << after.ToString();
        const int now = isSecond ? 1 : 0;
        maxDelayUs = std::min(maxDelayUs * (now == before ? 1.25 : 0.9), 50 * firstDelayUs);
        before = now;
        ++seen[before];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(killedMidSave, 0) << "no kill landed inside a save";
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
    }
}

TEST(ProfileOnFileStore, AHandEditedFileKeepsItsReadableKeysAndIsCopiedAside) {
    TempFolder folder;
    const fs::path file = folder.path() / "store.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "match3-key-value 1\n"
               "int\tProfile_current_level\t9\n"
               "text\tProfile_inventory\tlife:4;seed:250\n"
               "int\tProfile_score\tnot a number\n"
               "text\tProfile_name\tAda\n";
    }
    host::ScopedMemoryLog log;
    const UserProfile profile = ReadBack(file);
    EXPECT_EQ(profile.current_level, 9);
    EXPECT_EQ(profile.Get("life"), 4);
    EXPECT_EQ(profile.Get("seed"), 250);
    EXPECT_EQ(profile.name, "Ada");
    EXPECT_TRUE(profile.score.empty());

    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, host::LogLevel::Warning);
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains("line 4"));
    fs::path copy = file;
    copy += ".corrupt-1";
    EXPECT_TRUE(fs::exists(copy)) << "the file as found is kept";
}

TEST(ProfileOnFileStore, ALevelWrittenAsTextIsKeptAsideNotSilentlyReset) {
    TempFolder folder;
    const fs::path file = folder.path() / "store.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "match3-key-value 1\n"
               "text\tProfile_current_level\t9\n"
               "text\tProfile_inventory\tlife:4\n";
    }
    host::ScopedMemoryLog log;
    const UserProfile profile = ReadBack(file);
    EXPECT_EQ(profile.current_level, 1);
    EXPECT_EQ(profile.Get("life"), 4);
    EXPECT_TRUE(log.Contains("'Profile_current_level': holds the text '9'"));
    fs::path copy = file;
    copy += ".corrupt-1";
    ASSERT_TRUE(fs::exists(copy)) << "the file as found is kept before a save replaces it";
    EXPECT_TRUE(log.Contains(copy.string()));
    std::ifstream in(copy, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept.find("text\tProfile_current_level\t9"), std::string::npos);
}

}  // namespace
}  // namespace Zarvo
