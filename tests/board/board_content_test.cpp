/*
 * Checks how level files turn into numbered entries in the static registry Level::all, and how
 * choosing an entry sets LevelProfile::main and the current UI page. In-memory JSON goes through
 * BoardContent::Load, which fills the scene and returns its faults, or through ReadLevels, which
 * appends faults to a vector passed in. The shipped content is read from its folder instead, and
 * its levels are then built and run on a BoardFixture. Because the registry outlives a single
 * test, the fixtures clear it before and after use.
 */
#include "board/board_content.hpp"

#include "board/board_fixture.hpp"
#include "board/board_templates.hpp"
#include "board/level.hpp"
#include "chips/chip_templates.hpp"
#include "chips/i_block.hpp"
#include "grid/project_parameters.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/resources.hpp"
#include "host/scene.hpp"
#include "profile/profile_assistant.hpp"
#include "services/content_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/ui_assistant.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

// Pairs of path and JSON text. The first test relies on these values: it expects a slot_offset of
// 0.8 and exactly one chip info after loading.
const char* kTables[][2] = {
    {"chips.json", R"({"chipInfos": [{"name": "SimpleChip", "contentName": "SimpleChip"}]})"},
    {"blocks.json", R"({"blockInfos": []})"},
    {"project_parameters.json", R"({"slot_offset": 0.8})"},
};

// Returns a fresh set by value, so a test can add its own level files without affecting another
// test.
host::MemoryResources Tables() {
    host::MemoryResources files;
    for (const auto& [path, text] : kTables)
        files.Set(path, text);
    return files;
}

struct BoardContentTest : ::testing::Test {
    BoardContentTest() { Level::ResetRegistry(); }
    ~BoardContentTest() override { Level::ResetRegistry(); }

    host::Scene scene{1};
};

TEST_F(BoardContentTest, LevelsRegisterInFileNameOrder) {
    auto* params = scene.CreateNode("Parameters")->AddComponent<ProjectParameters>();
    auto* session = scene.CreateNode("Session")->AddComponent<SessionAssistant>();
    host::MemoryResources files = Tables();
    // Added before 001 on purpose: if insertion order decided the numbers, limits 11 and 22 would
    // be swapped.
    files.Set("levels/002.json", R"({"limit": 22, "board": ["+ +"]})");
    files.Set("levels/001.json", R"({"limit": 11, "board": ["+"]})");
    files.Set("levels/003-bonus.json", R"({"limit": 33, "board": ["+ + +"]})");
    const auto faults = BoardContent::Load(files, scene);
    for (const auto& f : faults)
        ADD_FAILURE() << f.ToString();
    ASSERT_EQ(Level::all.size(), 3u);
    EXPECT_EQ(Level::all.at(1)->limit, 11);
    EXPECT_EQ(Level::all.at(2)->limit, 22);
    EXPECT_EQ(Level::all.at(3)->limit, 33);
    EXPECT_EQ(Level::all.at(3)->level, 3);
    EXPECT_FLOAT_EQ(params->slot_offset, 0.8f);
    ASSERT_EQ(session->chipInfos.size(), 1u);
    // The level objects remove themselves; the profiles live on in the registry.
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(scene.Find("Levels"), nullptr);
}

// The bad middle file must still use up number 2. If it were skipped in the count, 003.json would
// register as level 2 and the last two checks would fail.
TEST_F(BoardContentTest, ABrokenLevelKeepsItsNumberButIsNotRegistered) {
    host::MemoryResources files = Tables();
    files.Set("levels/001.json", R"({"board": ["+"]})");
    files.Set("levels/002.json", R"({"board": ["+ ?"]})");
    files.Set("levels/003.json", R"({"board": ["+"]})");
    scene.CreateNode("Session")->AddComponent<SessionAssistant>();
    const auto faults = BoardContent::Load(files, scene);
    ASSERT_EQ(faults.size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test and
    // the rest of the message is free to vary.
    EXPECT_EQ(faults[0].ToString().rfind("levels/002.json:1: unknown board character", 0), 0u);
    EXPECT_TRUE(Level::all.contains(1));
    EXPECT_FALSE(Level::all.contains(2));
    EXPECT_TRUE(Level::all.contains(3));
}

// The names give the numbers 1, 2, 2, 5 and none. That yields one duplicate, gaps at 3 and 4, and
// one name without a number, yet ReadLevels still returns an entry for all five files.
TEST_F(BoardContentTest, LevelNumbersMustFollowTheFileOrder) {
    host::MemoryResources files;
    files.Set("levels/001.json", R"({"board": ["+"]})");
    files.Set("levels/002.json", R"({"board": ["+"]})");
    files.Set("levels/02.json", R"({"board": ["+"]})");
    files.Set("levels/05.json", R"({"board": ["+"]})");
    files.Set("levels/extra.json", R"({"board": ["+"]})");
    std::vector<ContentFault> faults;
    const auto levels = BoardContent::ReadLevels(files, {}, faults);
    ASSERT_EQ(levels.size(), 5u);
    std::vector<std::string> said;
    for (const auto& f : faults)
        said.push_back(f.ToString());
    // The kinds of the chips are unknown here (empty catalogue): only the numbering speaks.
    auto has = [&](const std::string& text) {
        return std::any_of(said.begin(), said.end(),
                           [&](const std::string& s) { return s.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("levels/02.json: duplicate level number 2 (also levels/002.json)"));
    EXPECT_TRUE(has("levels/003.json: level 3 has no file"));
    EXPECT_TRUE(has("levels/004.json: level 4 has no file"));
    EXPECT_TRUE(has("levels/extra.json: the file name must begin with its level number"));
}

TEST_F(BoardContentTest, AMissingLevelFileIsNamedOnceNotBlamedOnEveryLaterFile) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> faults;
    };
    // After three single reports, the rest of a gap is folded into one fault placed on the next
    // existing file: with 001 and 020, levels 2, 3 and 4 are named singly and 5 to 19 together. In
    // the last case "010" sorts before "9" because names compare as text, so 9.json comes second.
    const std::vector<Case> cases = {
        {"the first deleted",
         {"002", "003", "004", "005", "006", "007", "008", "009", "010", "011", "012"},
         {"levels/001.json: level 1 has no file"}},
        {"one in the middle",
         {"001", "002", "004", "005"},
         {"levels/003.json: level 3 has no file"}},
        {"a long gap",
         {"001", "020"},
         {"levels/002.json: level 2 has no file", "levels/003.json: level 3 has no file",
          "levels/004.json: level 4 has no file",
          "levels/020.json: levels 5 to 19 have no files either"}},
        {"out of order names",
         {"010", "9"},
         {"levels/001.json: level 1 has no file", "levels/002.json: level 2 has no file",
          "levels/003.json: level 3 has no file",
          "levels/010.json: levels 4 to 9 have no files either",
          "levels/9.json: is level 2 in file-name order, but its name says level 9"}},
    };
    for (const Case& c : cases) {
        host::MemoryResources files;
        for (const std::string& name : c.names)
            files.Set("levels/" + name + ".json", R"({"board": ["+"]})");
        std::vector<ContentFault> faults;
        BoardContent::ReadLevels(files, {}, faults);
        std::vector<std::string> said;
        // Faults that don't mention a level, such as those the empty catalogue may cause, become
        // empty strings here and are erased below.
        for (const auto& f : faults)
            said.push_back(f.message.find("level") != std::string::npos ? f.ToString() : "");
        std::erase(said, "");
        // Cuts off the explanatory tail. When the tail is absent, find gives npos and substr keeps
        // the whole line.
        for (std::string& line : said)
            line = line.substr(0, line.find(": levels are numbered"));
        // Compares whole vectors, so an extra fault or a different order fails too.
        EXPECT_EQ(said, c.faults) << c.what;
    }
}

TEST(ShippedLevels, EveryLevelBuildsAndFillsUp) {
    testing::BoardFixture board(17);
    const auto faults =
        BoardContent::Load(host::FolderResources(MATCH3_SOURCE_CONTENT), board.scene());
    for (const auto& f : faults)
        ADD_FAILURE() << f.ToString();
    // Guards against a vacuous pass, since the loop below would check nothing on an empty
    // registry.
    ASSERT_GE(Level::all.size(), 6u);
    for (const auto& [number, profile] : Level::all) {
        ASSERT_TRUE(board.Build(profile)) << "level " << number;
        // Allows 20 simulated seconds, about 1200 frames, to reach 20 quiet frames in a row. Slots
        // are inspected only after that, because chips still falling would leave gaps.
        ASSERT_TRUE(board.Settle(20.0f)) << "level " << number;
        for (Slot* s : Slot::all) {
            // A slot whose block cannot hold a chip is rightly empty; any other slot must be
            // filled.
            if (s->block && !s->block->CanItContainChip()) continue;
            EXPECT_NE(s->chip(), nullptr) << "level " << number << " " << s->coord;
        }
    }
}

// Level selection shows the start page, or the no-lives page when no life is left.
struct LoadLevelTest : BoardContentTest {
    // The base constructor has already cleared the registry, so the two levels made here are the
    // ones the tests look up as 1 and 2. They must register on creation, as no test steps the
    // scene before reading Level::all.
    LoadLevelTest() {
        ui = scene.CreateNode("UI")->AddComponent<UIAssistant>();
        for (const char* name : {"LevelList", "LevelSelectedPopup", "NotEnoughLifes"}) {
            UIAssistant::Page page;
            page.name = name;
            ui->pages.push_back(page);
        }
        profiles = scene.CreateNode("Profile")->AddComponent<ProfileAssistant>();
        // local_profile has to hold a value before the tests set "life" through it.
        profiles->local_profile.emplace();
        host::Node* list = scene.CreateNode("Levels");
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_shared<LevelProfile>();
            p->limit = 10 + i;
            list->CreateChild("Level")->AddComponent<Level>(p);
        }
    }
    UIAssistant* ui = nullptr;
    ProfileAssistant* profiles = nullptr;
};

TEST_F(LoadLevelTest, ShowsTheLevelPopupWhileLivesAreLeft) {
    profiles->local_profile->Set("life", 2);
    Level::LoadLevel(2);
    ASSERT_TRUE(LevelProfile::main);
    EXPECT_EQ(LevelProfile::main, Level::all.at(2));
    EXPECT_EQ(ui->currentPage, "LevelSelectedPopup");
}

// Running out of lives changes the page but not the selection: LevelProfile::main must still point
// to the registry's own profile.
TEST_F(LoadLevelTest, WithoutLivesShowsNotEnoughLifesButStillSelects) {
    profiles->local_profile->Set("life", 0);
    Level::LoadLevel(1);
    EXPECT_EQ(LevelProfile::main, Level::all.at(1));
    EXPECT_EQ(ui->currentPage, "NotEnoughLifes");
}

TEST_F(LoadLevelTest, AnUnknownLevelChangesNothing) {
    profiles->local_profile->Set("life", 3);
    Level::LoadLevel(1);
    // Moves off the page that LoadLevel(1) opened, so that a page change made by the unknown level
    // 7 would show up.
    ui->currentPage = "LevelList";
    Level::LoadLevel(7);
    EXPECT_EQ(LevelProfile::main, Level::all.at(1));
    EXPECT_EQ(ui->currentPage, "LevelList");
}

}  // namespace
}  // namespace Zarvo
