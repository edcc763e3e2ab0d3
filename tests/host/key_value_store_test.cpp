/*
 * Holds the key-value stores to one contract, then tests how the file-backed one survives on disk.
 * The contract suite runs against the memory store and the file store alike. The disk tests follow
 * one path: a store loads its file when constructed, changes stay in memory until Commit, and a
 * second instance shows what was really saved. Damage is planted by writing raw bytes before a
 * store is built, and a captured log shows whether loading complained.
 */
#include "host/key_value_store.hpp"

#include "host/log.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

struct TempDir : test::TempDir {
    TempDir() : test::TempDir("match3-kv") {}
};

// Binary mode keeps line ends as they are on disk. A missing file reads as an empty string,
// because a stream that failed to open is at its end at once.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier contents. The stream closes on return, so the bytes are written out before
// a store opens the file.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---------------------------------------------------------------------------------------------
// The contract every store keeps, run against each implementation.

using StoreFactory = std::function<std::unique_ptr<KeyValueStore>(const fs::path& folder)>;

// Pairs a store's name, used in test names, with the function that builds it. The folder is there
// for stores that need a place on disk.
struct StoreKind {
    const char* name;
    StoreFactory make;

    // GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
    // parameter.
    friend void PrintTo(const StoreKind& c, std::ostream* os) { *os << c.name; }
};

class KeyValueStoreContract : public testing::TestWithParam<StoreKind> {
  protected:
    // Must be declared before the store: members are initialised in order and the factory needs
    // the path. They are destroyed in reverse, so the store goes first.
    TempDir dir;
    std::unique_ptr<KeyValueStore> store = GetParam().make(dir.path());
};

TEST_P(KeyValueStoreContract, MissingKeysReadAsTheGettersDefault) {
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetString("coins"), "");
    EXPECT_EQ(store->GetInt("coins"), 0);
    EXPECT_EQ(store->GetFloat("coins"), 0.0f);
}

TEST_P(KeyValueStoreContract, EachKeyHoldsOneValueOfOneType) {
    store->SetInt("coins", 120);
    EXPECT_TRUE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins"), 120);
    // Nothing is converted between types. A getter of another type acts as if the key were
    // missing, so 120 reads neither as \"120\" nor as 120.0.
    EXPECT_EQ(store->GetString("coins"), "");
    EXPECT_EQ(store->GetFloat("coins"), 0.0f);

    // Setting another type replaces the value, not adds a second one.
    store->SetString("coins", "lots");
    EXPECT_EQ(store->GetString("coins"), "lots");
    EXPECT_EQ(store->GetInt("coins"), 0);
    store->SetFloat("coins", 2.5f);
    EXPECT_EQ(store->GetFloat("coins"), 2.5f);
    EXPECT_EQ(store->GetString("coins"), "");

    // Keys match exactly: case, spaces and the empty key are all distinct keys.
    store->SetInt("Level", 1);
    store->SetInt("level", 2);
    store->SetInt("level ", 3);
    store->SetInt("", 4);
    EXPECT_EQ(store->GetInt("Level"), 1);
    EXPECT_EQ(store->GetInt("level"), 2);
    EXPECT_EQ(store->GetInt("level "), 3);
    EXPECT_EQ(store->GetInt(""), 4);
    EXPECT_FALSE(store->HasKey("LEVEL"));
}

TEST_P(KeyValueStoreContract, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->SetFloat("c", 3.0f);

    store->DeleteKey("a");
    // Deleting a key that does not exist has no effect and must not fail.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a"), 0);
    EXPECT_TRUE(store->HasKey("b"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    // Saving a store with nothing in it still counts as success.
    EXPECT_TRUE(store->Commit());
}

// GoogleTest builds a new fixture for each test, so every contract test starts with its own store.
// The last function turns the name into part of the test name, which is why it must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Stores, KeyValueStoreContract,
    testing::Values(StoreKind{"Memory",
                              [](const fs::path&) -> std::unique_ptr<KeyValueStore> {
                                  return std::make_unique<MemoryKeyValueStore>();
                              }},
                    StoreKind{"File",
                              [](const fs::path& folder) -> std::unique_ptr<KeyValueStore> {
                                  return std::make_unique<FileKeyValueStore>(folder / "kv.txt");
                              }}),
    [](const testing::TestParamInfo<StoreKind>& p) { return std::string(p.param.name); });

TEST(MemoryKeyValueStore, CountsCommits) {
    MemoryKeyValueStore store;
    EXPECT_EQ(store.commitCount(), 0);
    EXPECT_TRUE(store.Commit());
    EXPECT_TRUE(store.Commit());
    // Commits are counted even when nothing changed between them.
    EXPECT_EQ(store.commitCount(), 2);
}

// ---------------------------------------------------------------------------------------------
// FileKeyValueStore on disk.

class FileKeyValueStoreTest : public testing::Test {
  protected:
    TempDir dir;
    // Built from dir, so it has to stay below it. No file exists at this path until a test or a
    // Commit creates one.
    fs::path file = dir.path() / "profile.kv";
};

TEST_F(FileKeyValueStoreTest, EveryValueRoundTripsExactlyThroughAFreshInstance) {
    // The entries serve as keys too, so they must differ from each other. Some would break a naive
    // tab-and-line format, and some imitate a comment or a whole entry. The string with a NUL is
    // given its length of 8, since otherwise it would end after \"nul\".
    const std::vector<std::string> awkward = {
        "",
        "plain",
        "tab\there",
        "line\nbreak",
        "carriage\rreturn\r\n",
        "back\\slash and a literal \\t",
        std::string("nul\0byte", 8),
        "Zo\xc3\xab \xe2\x9c\x93 \xf0\x9f\x8d\xac",  // UTF-8
        "\xff\xfe invalid UTF-8 \x80",
        "  spaces around  ",
        "# not a comment",
        "int\tfake\t1",
        std::string(5000, 'x'),
    };
    const std::vector<std::int32_t> ints = {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    // These values expose a loss of digits or of sign. 16777217 is 2^24 + 1, which a float cannot
    // hold, so the value tested is really 16777216.
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       16777217.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    {
        // The store lives only in this block, so the checks after it can rely on nothing but the
        // file.
        FileKeyValueStore store(file);
        for (std::size_t i = 0; i < awkward.size(); ++i) {
            // Awkward bytes as keys and as values, paired differently so a swap would show.
            store.SetString(awkward[i], awkward[awkward.size() - 1 - i]);
        }
        for (std::size_t i = 0; i < ints.size(); ++i)
            store.SetInt("int" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) {
            store.SetFloat("float" + std::to_string(i), floats[i]);
        }
        // Kept out of the list above because the check there compares exact bits, while for NaN it
        // is enough that NaN comes back.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Commit());
    }

    // Has to exist before the next store, whose constructor does the loading and would log any
    // complaint.
    ScopedMemoryLog log;
    FileKeyValueStore reread(file);
    EXPECT_TRUE(log.entries.empty());
    for (std::size_t i = 0; i < awkward.size(); ++i) {
        EXPECT_EQ(reread.GetString(awkward[i]), awkward[awkward.size() - 1 - i]) << "entry " << i;
    }
    for (std::size_t i = 0; i < ints.size(); ++i) {
        EXPECT_EQ(reread.GetInt("int" + std::to_string(i)), ints[i]);
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Comparing bits tells -0.0 from 0.0, which == treats as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(reread.GetFloat("float" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << "float " << floats[i];
    }
    EXPECT_TRUE(std::isnan(reread.GetFloat("nan")));

    // The file stays plain ASCII text, one entry a line, whatever the values hold.
    const std::string bytes = ReadBytes(file);
    EXPECT_EQ(bytes.substr(0, bytes.find('\n')), "match3-key-value 1");
    for (char ch : bytes) {
        // Only line ends, tabs and printable ASCII may appear, so other bytes must be escaped on
        // saving. The test works whether char is signed or not: byte 0xff is either -1 or 255, and
        // both fall outside the range.
        ASSERT_TRUE(ch == '\n' || ch == '\t' || (ch >= 0x20 && ch < 0x7f))
            << "raw byte " << static_cast<int>(static_cast<unsigned char>(ch));
    }
    // One header, 13 texts, 5 ints, 10 floats and the NaN make 30 lines. A line break left
    // unescaped inside a value would raise the count.
    EXPECT_EQ(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')),
              1 + awkward.size() + ints.size() + floats.size() + 1);
}

TEST_F(FileKeyValueStoreTest, OnlyCommittedChangesReachTheFile) {
    {
        FileKeyValueStore store(file);
        store.SetInt("kept", 1);
        ASSERT_TRUE(store.Commit());
        // The store is destroyed right after this without a Commit, so destruction must not save.
        store.SetInt("lost", 2);
    }
    {
        FileKeyValueStore store(file);
        EXPECT_EQ(store.GetInt("kept"), 1);
        EXPECT_FALSE(store.HasKey("lost"));
        // Clearing follows the same rule as setting and reaches the file only through the Commit
        // below.
        store.DeleteAll();
        ASSERT_TRUE(store.Commit());
    }
    FileKeyValueStore store(file);
    EXPECT_FALSE(store.HasKey("kept"));
}

TEST_F(FileKeyValueStoreTest, CreatesMissingFoldersOnCommit) {
    // Neither a nor b exists yet, so Commit has to create two levels of folders.
    const fs::path deep = dir.path() / "a" / "b" / "settings.kv";
    ScopedMemoryLog log;
    FileKeyValueStore store(deep);
    EXPECT_TRUE(log.entries.empty()) << "a first run is not a fault";
    store.SetString("name", "Ann");
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(FileKeyValueStore(deep).GetString("name"), "Ann");
}

TEST_F(FileKeyValueStoreTest, InterruptedSaveKeepsThePreviousContents) {
    {
        FileKeyValueStore store(file);
        store.SetInt("coins", 100);
        store.SetString("name", "Ann");
        ASSERT_TRUE(store.Commit());
    }
    const std::string before = ReadBytes(file);
    {
        bool crashed = false;
        // The hook runs after the new contents are written to a temporary file and before that
        // file takes the real name. Returning false makes Commit stop there and report failure, as
        // if the process had died at that point.
        FileKeyValueStore store(file, {.beforeRename = [&] {
                                    crashed = true;
                                    return false;
                                }});
        store.SetInt("coins", 999);
        store.DeleteKey("name");
        EXPECT_FALSE(store.Commit());
        EXPECT_TRUE(crashed);
    }
    // The real file changes only through the rename, so not a single byte may differ.
    EXPECT_EQ(ReadBytes(file), before);
    fs::path temp = file;
    // += adds to the file name itself, giving profile.kv.tmp, whereas / would start a new path
    // element.
    temp += ".tmp";
    ASSERT_TRUE(fs::exists(temp)) << "the crash should leave its half-done save behind";

    // The leftover is neither read nor reported, and the next save goes through.
    ScopedMemoryLog log;
    FileKeyValueStore after(file);
    EXPECT_EQ(after.GetInt("coins"), 100);
    EXPECT_EQ(after.GetString("name"), "Ann");
    EXPECT_TRUE(log.entries.empty());
    after.SetInt("coins", 101);
    ASSERT_TRUE(after.Commit());
    EXPECT_EQ(FileKeyValueStore(file).GetInt("coins"), 101);
    // A finished save renames the temporary file, so none is left.
    EXPECT_FALSE(fs::exists(temp));
}

// One damaged file and what loading should make of it. Lines count from 1 with the header
// included, kept lists int entries that must survive, and dropped lists keys that must not exist.
struct CorruptCase {
    const char* name;
    std::string bytes;
    int firstBadLine;
    std::vector<std::pair<std::string, std::int32_t>> kept;
    std::vector<std::string> dropped;

    friend void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }
};

class CorruptFile : public testing::TestWithParam<CorruptCase> {
  protected:
    TempDir dir;
    fs::path file = dir.path() / "profile.kv";
};

TEST_P(CorruptFile, KeepsReadableEntriesCopiesTheFileAsideAndWarnsOnce) {
    const CorruptCase& c = GetParam();
    // The damage has to be on disk before the store is built, since that is when it is read.
    WriteBytes(file, c.bytes);

    ScopedMemoryLog log;
    FileKeyValueStore store(file);
    for (const auto& [key, value] : c.kept)
        EXPECT_EQ(store.GetInt(key), value) << key;
    for (const std::string& key : c.dropped)
        EXPECT_FALSE(store.HasKey(key)) << key;

    // One message covers the whole file however many lines are bad, and it names the first of
    // them.
    ASSERT_EQ(log.entries.size(), 1u);
    const MemoryLog::Entry& entry = log.entries.front();
    EXPECT_NE(entry.level, LogLevel::Info);
    EXPECT_TRUE(log.Contains(file.string())) << entry.message;
    EXPECT_TRUE(log.Contains("line " + std::to_string(c.firstBadLine) + ":")) << entry.message;
    fs::path copy = file;
    // The folder is new, so the copy gets the first number. It must equal the original byte for
    // byte, including the parts that could not be read.
    copy += ".corrupt-1";
    EXPECT_EQ(ReadBytes(copy), c.bytes);
}

const std::string kHeaderLine = "match3-key-value 1\n";

INSTANTIATE_TEST_SUITE_P(
    Damage, CorruptFile,
    testing::Values(
        CorruptCase{"GarbageAmongGoodLines",
                    kHeaderLine + "int\tcoins\t5\n"
                                  "this is not an entry\n"
                                  "int\tlives\t3\n"
                                  "int\tbad\tfive\n"
                                  "float\tbad2\t1.5x\n"
                                  "int\tbig\t2147483648\n"
                                  "bool\tbad3\ttrue\n"
                                  "text\tbad4\tunknown \\q escape\n"
                                  "text\tbad5\ttrailing \\\n"
                                  "text\tbad6\t\\x4\n"
                                  "text\ttoo\tmany\tfields\n"
                                  "int\tstars\t7\n",
                    3,
                    {{"coins", 5}, {"lives", 3}, {"stars", 7}},
                    {"bad", "bad2", "big", "bad3", "bad4", "bad5", "bad6", "too"}},
        // A last line without its line end may be a longer number cut short.
        CorruptCase{
            "Truncated", kHeaderLine + "int\tcoins\t5\nint\tgems\t12", 3, {{"coins", 5}}, {"gems"}},
        CorruptCase{"BinaryJunk",
                    kHeaderLine + "int\tcoins\t5\n" + std::string("\x00\x01\xff\t\xfe\x7f\t", 7) +
                        "\n\x89PNG\r\n\x1a\nint\tlives\t3\n" + std::string("int\tk\0ey\t1\n", 11),
                    3,
                    {{"coins", 5}, {"lives", 3}},
                    {std::string("k\0ey", 4)}},
        CorruptCase{"MissingHeader", "int\tcoins\t5\n", 1, {{"coins", 5}}, {}},
        CorruptCase{"NewerVersion", "match3-key-value 2\nint\tcoins\t5\n", 1, {{"coins", 5}}, {}},
        CorruptCase{"Empty", "", 1, {}, {"coins"}}),
    [](const testing::TestParamInfo<CorruptCase>& p) { return std::string(p.param.name); });

TEST_F(FileKeyValueStoreTest, HandEditsThatAreHarmlessAreNotFaults) {
    // Loading accepts more than saving writes: Windows line ends, blank lines, comment lines and
    // raw UTF-8. The carriage return has to be removed before parsing, or \"500\\r\" would not be
    // a number.
    WriteBytes(file,
               "match3-key-value 1\r\n"
               "\n"
               "# coins given by support\r\n"
               "int\tcoins\t500\r\n"
               "text\tname\tZo\xc3\xab\n"
               "int\tcoins\t600\n");
    ScopedMemoryLog log;
    FileKeyValueStore store(file);
    EXPECT_EQ(store.GetInt("coins"), 600) << "a later duplicate wins";
    EXPECT_EQ(store.GetString("name"), "Zo\xc3\xab");
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileKeyValueStoreTest, CorruptCopiesNeverReplaceEarlierOnesAndACommitHeals) {
    const std::string damaged = kHeaderLine + "int\tcoins\t5\njunk\n";
    WriteBytes(file, damaged);
    fs::path first = file;
    first += ".corrupt-1";
    fs::path second = file;
    second += ".corrupt-2";
    // Occupies the first number, so the new copy has to move on to 2 instead of overwriting it.
    WriteBytes(first, "an older copy");

    ScopedMemoryLog log;
    FileKeyValueStore store(file);
    EXPECT_EQ(ReadBytes(first), "an older copy");
    EXPECT_EQ(ReadBytes(second), damaged);
    EXPECT_TRUE(log.Contains(second.string()));

    // Nothing was set since loading, but the Commit must still write, because that is what
    // replaces the damaged file with the entries that were kept.
    ASSERT_TRUE(store.Commit());
    // Drops the warning from the first load, so that the last check sees only what reopening logs.
    log.entries.clear();
    EXPECT_EQ(FileKeyValueStore(file).GetInt("coins"), 5);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(FileKeyValueStoreTest, UnreadableFileStartsFromDefaultsAndCommitReportsFailure) {
    fs::create_directory(file);  // a folder where the file should be cannot be read
    ScopedMemoryLog log;
    FileKeyValueStore store(file);
    EXPECT_FALSE(store.HasKey("coins"));
    // A path that exists but cannot be read is reported, unlike a missing file, which stays
    // silent.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.Contains(file.string()));

    store.SetInt("coins", 1);
    // The folder still occupies the path, so the save cannot put a file there.
    EXPECT_FALSE(store.Commit());
    // The failed Commit adds one message of its own to the one from loading.
    EXPECT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries.back().level, LogLevel::Error);
    EXPECT_EQ(store.GetInt("coins"), 1) << "a failed save keeps the values for a retry";
}

}  // namespace
}  // namespace host
