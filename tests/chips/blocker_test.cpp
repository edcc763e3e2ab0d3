/*
 * Hits blockers directly, through matches and through line bomb waves, then reads their layers,
 * the score and what is left in the cell. EventCounter opens a new event, and a Block gives up one
 * layer to plain hits within an event, while forced hits are not limited that way. A broken
 * blocker leaves its cell at once but its object lives on until its clip ends, so weak handles
 * tell the two moments apart. The last cases compare the blocker table with the templates and with
 * the level file parser.
 */
#include "board/board_fixture.hpp"
#include "board/level_file.hpp"
#include "board/slot_gravity.hpp"
#include "chips/block.hpp"
#include "chips/blocker_stats.hpp"
#include "chips/branch.hpp"
#include "chips/powerup_fixture.hpp"
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;
using testing::Filled;

// Gives no "block_type": the kind comes from the letter in the board rows, and this entry only
// sets its layers. Rows are written from the top down while y counts from the bottom.
nlohmann::json Layers(int x, int y, int level) {
    return {{"at", {x, y}}, {"block_level", level}};
}

// Resolves the match without stepping a frame, so callers see the state right after the hits. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void MatchNow(BoardFixture& board) {
    std::vector<SessionAssistant::Solution> found = board.session->FindSolutions();
    ASSERT_FALSE(found.empty());
    board.session->MatchSolutions(found);
}

// The crate goes from 3 layers to 2 by the first plain hit, stays at 2 on the second, then drops
// to 1 and 0 as the two waves pass.
TEST(Block, EveryLineBombWaveThroughItTakesALayerWithinOneEvent) {
    BoardFixture board;
    BoardSpec spec{Filled({"- - - - -", "- - X - -", "- - - - -"})};
    spec.level["cells"] = {Layers(2, 1, 3)};
    ASSERT_TRUE(board.Build(spec));
    auto* block = dynamic_cast<Block*>(board.SlotAt(2, 1)->block.get());
    ASSERT_NE(block, nullptr);
    // One bomb shares the crate's row and the other its column, so each wave is sure to cross (2,
    // 1).
    host::Weak<Chip> across = testing::Place(board, 0, 1, "HorizontalBomb");
    host::Weak<Chip> down = testing::Place(board, 2, 2, "VerticalBomb");
    board.Step();

    board.session->EventCounter();
    board.field->BlockCrush({2, 1}, false, false);
    board.field->BlockCrush({2, 1}, false, false);
    EXPECT_EQ(block->level, 2);
    // Both waves cross the crate in the event of the plain hit, and each still counts.
    across->DestroyChip();
    board.Step(20);
    EXPECT_EQ(block->level, 1);
    // The crate is destroyed during the next steps, so the raw pointer must not be used after
    // this; the weak handle can still be asked.
    host::Weak<Block> going = block;
    down->DestroyChip();
    testing::ExpectRest(board);
    EXPECT_FALSE(going);
    EXPECT_EQ(board.SlotAt(2, 1)->block.get(), nullptr);
}

TEST(Block, TakesOneLayerPerEventButOnePerForcedWaveStep) {
    BoardFixture board;
    // An L of five round the crate's corner: two of its chips touch the crate, in one event.
    BoardSpec spec{Filled({"- - - - -", "- R R R -", "- R X - -", "- R - - -"})};
    spec.level["cells"] = {Layers(2, 1, 3)};
    ASSERT_TRUE(board.Build(spec));
    auto* block = dynamic_cast<Block*>(board.SlotAt(2, 1)->block.get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->level, 3);
    EXPECT_EQ(board.ChipAt(2, 1), nullptr);

    // The match must open exactly one event by itself. Both chips touching the crate, at (1, 1)
    // and (2, 2), hit within it, so 3 layers become 2 and not 1.
    const std::int32_t events = board.session->eventCount;
    MatchNow(board);
    EXPECT_EQ(board.session->eventCount, events + 1);
    EXPECT_EQ(block->level, 2);
    // Another plain hit in the same event is one too many.
    board.field->BlockCrush({2, 1}, false, false);
    EXPECT_EQ(block->level, 2);
    // Forced hits of a wave take one layer each, even within one event.
    const std::int32_t score = board.session->score;
    // The score was read after the match, so the 10 points checked below are the crate's own. They
    // are given once for the two forced hits, not once per layer.
    board.field->BlockCrush({2, 1}, false, true);
    EXPECT_EQ(block->level, 1);
    EXPECT_EQ(board.SlotAt(2, 1)->block.get(), block);
    board.field->BlockCrush({2, 1}, false, true);
    EXPECT_EQ(block->level, 0);
    // The cell is released as soon as the level reaches 0, though the Block object is still there
    // to be asked for its level.
    EXPECT_EQ(board.SlotAt(2, 1)->block.get(), nullptr);
    EXPECT_EQ(board.session->score, score + 10);
    // Breaking: more hits change nothing.
    board.field->BlockCrush({2, 1}, false, true);
    EXPECT_EQ(board.session->score, score + 10);
    host::Weak<Block> going = block;
    ASSERT_TRUE(board.Settle());
    EXPECT_FALSE(going);

    // Counts blockers and not layers: one crate of three layers is one start and one cleared.
    EXPECT_EQ(BlockerStats::ToJson(), R"({"Block": {"start": 1, "cleared": 1}})");
}

TEST(Block, ABreakingBlockOpensTheFallingPathAtOnce) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"+", "X", "_", "_"}));
    ASSERT_TRUE(board.Settle());
    // Reads the flag anew at every call, so the same helper serves before and after the hit.
    const auto shadow = [&](int y) { return board.SlotAt(0, y)->slotGravity->shadow; };
    // The crate at y 2 cuts off the two cells under it, so nothing can fall there and they stay
    // empty even on a settled board.
    EXPECT_TRUE(shadow(1));
    EXPECT_TRUE(shadow(0));
    EXPECT_EQ(board.ChipAt(0, 1), nullptr);
    host::Weak<IBlock> block = board.SlotAt(0, 2)->block;
    host::Weak<Chip> top = board.ChipAt(0, 3);
    ASSERT_TRUE(top);

    board.session->EventCounter();
    // This crate has a single layer, so one plain hit is enough to break it.
    board.field->BlockCrush({0, 2}, false, false);
    // Shadows are recomputed in the same call, while the crate still plays its break.
    EXPECT_FALSE(shadow(2));
    EXPECT_FALSE(shadow(1));
    EXPECT_FALSE(shadow(0));
    // The chip above falls into the opened cell at the next frame, before the clip is over.
    board.Step();
    EXPECT_TRUE(block);
    EXPECT_EQ(top->slot.get(), board.SlotAt(0, 2));
    ASSERT_TRUE(board.Settle());
    EXPECT_FALSE(block);
    // One chip stood above the crate, yet all four cells end up filled, so the column must also
    // have been refilled through the opened path.
    for (int y = 0; y < 4; ++y)
        EXPECT_NE(board.ChipAt(0, y), nullptr) << "y " << y;
}

TEST(Branch, ACagedChipSurvivesTheHitThatFreesItAndThenFalls) {
    BoardFixture board;
    // One column, so nothing can slide into the empty cell below the cage.
    BoardSpec spec{{"R", "R", "R", "_"}};
    spec.level["cells"] = {{{"at", {0, 1}}, {"block_type", "Branch"}, {"block_level", 1}}};
    ASSERT_TRUE(board.Build(spec));
    ASSERT_TRUE(board.Settle());
    // The cell's gravity is off: the chip stays above the empty cell.
    host::Weak<Chip> caged = board.ChipAt(0, 1);
    ASSERT_TRUE(caged);
    EXPECT_EQ(board.ChipAt(0, 0), nullptr);
    ASSERT_NE(dynamic_cast<Branch*>(board.SlotAt(0, 1)->block.get()), nullptr);

    // The three red chips match, the caged one among them. Its cage takes the hit in its place, so
    // the two above it go and it stays.
    MatchNow(board);
    EXPECT_EQ(board.SlotAt(0, 1)->block.get(), nullptr);
    EXPECT_FALSE(caged->destroying);
    // 9 points for the match of three and 10 for the cage.
    EXPECT_EQ(board.session->score, 9 + 10);
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(caged);
    EXPECT_EQ(caged->slot.get(), board.SlotAt(0, 0));
    EXPECT_EQ(BlockerStats::Counts().at("Branch"), (BlockerStats::Count{1, 1}));
}

TEST(Branch, IsNotHitFromANeighbouringCell) {
    BoardFixture board;
    BoardSpec spec{Filled({"- - - -", "- K - -"})};
    ASSERT_TRUE(board.Build(spec));
    // Both hits below fall in this one event. The second still breaks the cage, so the first,
    // aimed at the cell beside it, left no mark on it.
    board.session->EventCounter();
    board.field->BlockCrush({0, 0}, true, false);
    EXPECT_NE(board.SlotAt(1, 0)->block.get(), nullptr);
    board.field->BlockCrush({1, 0}, false, false);
    EXPECT_EQ(board.SlotAt(1, 0)->block.get(), nullptr);
}

TEST(BlockerCatalogue, EveryBlockerOfTheTableHasATemplateThatAgreesWithIt) {
    BoardFixture board;
    ASSERT_FALSE(board.session->blockInfos.empty());
    for (const SessionAssistant::BlockInfo& info : board.session->blockInfos) {
        SCOPED_TRACE(info.name);
        // Takes a real instance from the pool, since the levels and the chip rule are asked of the
        // component. It is destroyed at the end of each round so that instances do not pile up in
        // the scene.
        IBlock* block = board.pool->GetItem<IBlock>(info.contentName);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetLevels(), info.levelCount);
        EXPECT_EQ(block->CanItContainChip(), info.chip);
        block->node().Destroy();
    }
}

TEST(BlockerCatalogue, LevelFilesAreCheckedAgainstTheKindsLayersAndTemplates) {
    BoardFixture board;
    // The lambda holds the board by reference, so the catalogue must not outlive it.
    LevelCatalogue catalogue{board.session->chipInfos, board.session->blockInfos,
                             [&](std::string_view name) { return board.pool->HasItem(name); }};
    // Listed in the table but absent from the pool: the name is accepted and the template check is
    // the one that must refuse it.
    catalogue.blockInfos.push_back({"Ghost", "NoSuchTemplate", "", 1, false});
    struct Case {
        std::string type;
        int level;
        std::string fault;  // empty: accepted
    };
    // Block is tried on both edges of its range and one step beyond each: 1 and 3 pass, 0 and 4 do
    // not.
    const std::vector<Case> cases{{"Block", 1, ""},
                                  {"Block", 3, ""},
                                  {"Block", 4, "outside 1..3"},
                                  {"Block", 0, "outside 1..3"},
                                  {"Weed", 2, "outside 1..1"},
                                  {"Branch", 1, ""},
                                  {"Ghost", 1, "has no template"},
                                  {"Moss", 1, "unknown blocker"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " " + std::to_string(c.level));
        // Everything but the one cell entry is valid, so a bad case must report exactly one fault.
        nlohmann::json level{
            {"board", {"+ +", "_ _"}},
            {"cells", {{{"at", {0, 0}}, {"block_type", c.type}, {"block_level", c.level}}}}};
        std::vector<ContentFault> faults;
        LevelFile::Parse(level.dump(1), "level.json", catalogue, faults);
        if (c.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0].ToString());
        } else {
            // Stops here when the count is wrong, which keeps faults[0] below from reading an
            // empty vector. Only part of the message is compared, so the text around it may
            // change.
            ASSERT_EQ(faults.size(), 1u);
            EXPECT_NE(faults[0].message.find(c.fault), std::string::npos) << faults[0].message;
        }
    }
}

}  // namespace
}  // namespace Zarvo
