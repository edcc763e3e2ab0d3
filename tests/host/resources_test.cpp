/*
 * Holds two sources of content, one reading a folder and one held in memory, to the same contract
 * by running each shared test against both. The tests cover loading by content path, the size cap,
 * listing a folder, and refusing paths that leave the root. What gets logged is part of the
 * contract: a missing file is silent, an oversized one is an error, and an escaping path is a
 * warning. Symbolic links and a missing root exist only on disk, so they have tests of their own.
 */
#include "host/resources.hpp"

#include "host/log.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

struct TempDir : test::TempDir {
    TempDir() : test::TempDir("match3-resources") {}
};

// Makes the parent folders first, since opening a stream does not create them. Binary mode keeps
// "\r\n" and zero bytes exactly as given on every platform.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same small content tree, on disk or in memory. Beside the content root on disk lies
// a file that no content path may reach.
const std::map<std::string, std::string> kContent = {
    {"levels/001.json", "{\"level\": 1}"},
    {"levels/002.json", std::string("bytes\0kept\r\nas they are", 23)},
    {"levels/notes.txt", "not a level"},
    {"levels/old/003.json", "in a subfolder"},
    {"languages/English.xml", "<phrases/>"},
    {"readme.txt", "top"},
    {"big/at-the-cap.txt", std::string(Resources::kMaxFileBytes, 'a')},
    {"big/past-the-cap.txt", std::string(Resources::kMaxFileBytes + 1, 'a')},
};

using ResourcesFactory = std::function<std::unique_ptr<Resources>(const fs::path& folder)>;

// One source under test: a name for the reports and a factory that may fill the given folder
// before it builds the source.
struct ResourcesKind {
    const char* name;
    ResourcesFactory make;

    // Lets the test library print the name in place of the raw bytes of the struct.
    friend void PrintTo(const ResourcesKind& c, std::ostream* os) { *os << c.name; }
};

// Members are built in the order declared, so dir has to stay above resources: the factory needs
// the folder, and the folder must outlive what reads from it.
class ResourcesContract : public testing::TestWithParam<ResourcesKind> {
  protected:
    TempDir dir;
    std::unique_ptr<Resources> resources = GetParam().make(dir.path());
};

TEST_P(ResourcesContract, LoadsFilesByContentPath) {
    EXPECT_EQ(resources->LoadText("levels/001.json"), "{\"level\": 1}");
    // This file holds a zero byte and a "\r\n". Comparing with the full 23-byte string catches a
    // read that stops at the zero or translates line ends.
    EXPECT_EQ(resources->LoadText("levels/002.json"), kContent.at("levels/002.json"));
    // A leading "./" and doubled slashes are accepted and mean the same as the plain path.
    EXPECT_EQ(resources->LoadText("./levels//old/003.json"), "in a subfolder");

    ScopedMemoryLog log;
    EXPECT_EQ(resources->LoadText("levels/999.json"), std::nullopt);
    EXPECT_EQ(resources->LoadText("Levels/001.json"), std::nullopt) << "paths are case-exact";
    EXPECT_EQ(resources->LoadText("levels"), std::nullopt) << "a folder is not a file";
    EXPECT_EQ(resources->LoadText(""), std::nullopt);
    EXPECT_TRUE(log.entries.empty()) << "plain missing files are the caller's business";
}

TEST_P(ResourcesContract, AFileLargerThanAnyContentIsRefusedAndSaysWhy) {
    // The cap is inclusive: 1048576 bytes load, and one more is refused.
    EXPECT_EQ(resources->LoadText("big/at-the-cap.txt")->size(), Resources::kMaxFileBytes);
    EXPECT_EQ(resources->Refusal("big/at-the-cap.txt"), "");
    EXPECT_EQ(resources->Refusal("levels/999.json"), "") << "missing is not a refusal";

    ScopedMemoryLog log;
    EXPECT_EQ(resources->LoadText("big/past-the-cap.txt"), std::nullopt);
    EXPECT_EQ(resources->Refusal("big/past-the-cap.txt"),
              "is 1048577 bytes, more than the 1048576 a content file may hold");
    // Loading and then asking for the reason leaves one entry, so Refusal can be called freely
    // without repeating the error.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("big/past-the-cap.txt")) << log.entries[0].message;
}

TEST_P(ResourcesContract, ListsMatchingFilesOfOneFolderSorted) {
    // Listing does not descend, so levels/old/003.json is absent. Results are full content paths,
    // ready to pass to LoadText.
    EXPECT_EQ(resources->ListFiles("levels", ".json"),
              (Paths{"levels/001.json", "levels/002.json"}));
    // A trailing slash on the folder and a missing dot on the extension make no difference.
    EXPECT_EQ(resources->ListFiles("levels/", "json"),
              (Paths{"levels/001.json", "levels/002.json"}));
    // An empty extension matches every file, and an empty folder, as in the next check, means the
    // root itself.
    EXPECT_EQ(resources->ListFiles("levels", ""),
              (Paths{"levels/001.json", "levels/002.json", "levels/notes.txt"}));
    EXPECT_EQ(resources->ListFiles("", ".txt"), (Paths{"readme.txt"}));
    EXPECT_EQ(resources->ListFiles("levels/old", ".json"), (Paths{"levels/old/003.json"}));
    EXPECT_EQ(resources->ListFiles("levels", ".xml"), Paths{});
    EXPECT_EQ(resources->ListFiles("sounds", ""), Paths{});
}

TEST_P(ResourcesContract, PathsThatWouldLeaveTheRootReadAsMissingAndWarn) {
    const std::string outside = (dir.path() / "secret.txt").string();
    // The last entry needs its explicit length of 20, 15 characters, a zero and 4 more. Without it
    // the string would end at the zero and name a file that exists.
    const std::string escaping[] = {
        "../secret.txt",
        "levels/../../secret.txt",
        "levels/../levels/001.json",  // stays inside, but ".." is never needed
        "..",
        "/etc/passwd",
        outside,
        "levels\\..\\..\\secret.txt",
        "C:/secret.txt",
        std::string("levels/001.json\0.png", 20),
    };
    // A fresh log for each path ties the single warning to that path and not to an earlier one.
    for (const std::string& path : escaping) {
        ScopedMemoryLog log;
        EXPECT_EQ(resources->LoadText(path), std::nullopt) << path;
        ASSERT_EQ(log.entries.size(), 1u) << path;
        EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains(path)) << log.entries[0].message;
    }
    ScopedMemoryLog log;
    EXPECT_EQ(resources->ListFiles("..", ""), Paths{});
    EXPECT_EQ(resources->ListFiles("/", ".txt"), Paths{});
    // One warning for each of the two refused listings.
    EXPECT_EQ(log.entries.size(), 2u);
}

// Every test of the contract runs once per source, and the lambda at the end puts the source's
// name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Sources, ResourcesContract,
    testing::Values(ResourcesKind{"Folder",
                                  [](const fs::path& folder) -> std::unique_ptr<Resources> {
                                      // Placed beside the content root, so a path that got out
                                      // would find real text and fail the test instead of merely
                                      // finding nothing.
                                      WriteBytes(folder / "secret.txt", "secret");
                                      for (const auto& [path, text] : kContent) {
                                          WriteBytes(folder / "content" / path, text);
                                      }
                                      return std::make_unique<FolderResources>(folder / "content");
                                  }},
                    ResourcesKind{"Memory",
                                  [](const fs::path&) -> std::unique_ptr<Resources> {
                                      // The folder is ignored. Sharing kContent with the disk
                                      // source is what lets both be held to the same expectations.
                                      return std::make_unique<MemoryResources>(kContent);
                                  }}),
    [](const testing::TestParamInfo<ResourcesKind>& p) { return std::string(p.param.name); });

TEST(FolderResources, SymbolicLinksMayNotLeadOutOfTheRoot) {
    TempDir dir;
    const fs::path root = dir.path() / "content";
    WriteBytes(dir.path() / "secret.txt", "secret");
    WriteBytes(root / "levels" / "001.json", "one");
    // A folder whose name ends like a file, to show that listing looks at the kind of entry and
    // not just its name.
    fs::create_directories(root / "levels" / "folder.json");
    fs::create_symlink(dir.path() / "secret.txt", root / "levels" / "away.json");
    fs::create_symlink(dir.path(), root / "outside");
    // A relative target is resolved from the folder of the link, so this points at
    // levels/001.json.
    fs::create_symlink("001.json", root / "levels" / "alias.json");
    fs::create_symlink("missing.json", root / "levels" / "dangling.json");

    FolderResources resources(root);
    EXPECT_EQ(resources.LoadText("levels/alias.json"), "one") << "links inside the root are fine";

    // One path ends in a link to a file outside and the other passes through a linked folder, so
    // the whole path has to be resolved before it is judged.
    for (const char* path : {"levels/away.json", "outside/secret.txt"}) {
        ScopedMemoryLog log;
        EXPECT_EQ(resources.LoadText(path), std::nullopt) << path;
        EXPECT_EQ(log.entries.size(), 1u) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
    }

    // Only what LoadText would read is listed: no links away, no dangling links, no folders.
    ScopedMemoryLog log;
    EXPECT_EQ(resources.ListFiles("levels", ".json"),
              (Paths{"levels/001.json", "levels/alias.json"}));
    EXPECT_EQ(resources.ListFiles("outside", ""), Paths{});
    // The count spans both listings, so the links skipped inside levels were passed over without a
    // warning.
    EXPECT_EQ(log.entries.size(), 1u) << "the folder leading away is reported, once";
}

TEST(FolderResources, AMissingContentRootReadsAsEmpty) {
    TempDir dir;
    // Construction does not need the root to exist. Lookups then give the same results as for any
    // missing file or folder.
    FolderResources resources(dir.path() / "nowhere");
    EXPECT_EQ(resources.LoadText("levels/001.json"), std::nullopt);
    EXPECT_EQ(resources.ListFiles("", ""), Paths{});
}

}  // namespace
}  // namespace host
