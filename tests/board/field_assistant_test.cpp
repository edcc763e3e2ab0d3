/*
 * Builds small boards from text rows or hand-made profiles and checks what stands in the scene
 * afterwards: positions, names, chips, blockers, jelly, exits and jam. Most tests build the whole
 * board through the fixture and then look up cells by x and y, where row 0 is the bottom one and
 * so the last string. The tests on assembly, the camera and removal start the build themselves and
 * step it frame by frame, since what they check happens during it. Slots, their folder, the busy
 * chips and the main profile are static state shared by all boards, which is why removal has its
 * own test.
 */
#include "board/board_fixture.hpp"
#include "board/slot_gravity.hpp"
#include "board/slot_teleport.hpp"
#include "chips/jam.hpp"
#include "chips/jelly.hpp"
#include "fake_block.hpp"
#include "host/render.hpp"
#include "ui/game_camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;
using testing::FakeBlock;

// Gives n rows of n cells with a space between cells but none at the ends: Square(3, 'x') is three
// times "x x x".
std::vector<std::string> Square(int n, char c) {
    std::string row;
    for (int i = 0; i < n; ++i)
        row += (i ? " " : "") + std::string(1, c);
    return std::vector<std::string>(static_cast<std::size_t>(n), row);
}

// Counts the node itself and everything below it. Searching backwards from position 0 matches only
// at the start of the name, so the folder "Slots" is not counted under the prefix "Slot_".
int CountNamed(const host::Node& node, std::string_view prefix) {
    int n = node.name.rfind(prefix, 0) == 0 ? 1 : 0;
    for (const auto& child : node.children())
        n += CountNamed(*child, prefix);
    return n;
}

// Makes a profile without going through the level parser, so a test can use chip and block names
// that no catalogue knows. The width is read before the cells are moved away; after the move the
// vector could no longer be relied on for its size.
std::shared_ptr<LevelProfile> OneRow(std::vector<SlotSettings> cells, FieldTarget target) {
    auto p = std::make_shared<LevelProfile>();
    p->width = static_cast<std::int32_t>(cells.size());
    p->height = 1;
    p->target = target;
    p->slots = std::move(cells);
    return p;
}

TEST(FieldAssistant, NineByNineBoardIsCentredOnTheOrigin) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Square(9, '.')));
    const host::Vector3 first = board.SlotAt(0, 0)->node().position();
    const host::Vector3 last = board.SlotAt(8, 8)->node().position();
    // Nine cells have eight gaps, and -2.8 to 2.8 is 5.6 units, so neighbours stand 0.7 apart and
    // cell (4, 4) lies on the origin.
    EXPECT_NEAR(first.x, -2.8f, 1e-5f);
    EXPECT_NEAR(first.y, -2.8f, 1e-5f);
    EXPECT_NEAR(last.x, 2.8f, 1e-5f);
    EXPECT_NEAR(last.y, 2.8f, 1e-5f);
    EXPECT_EQ(board.SlotAt(3, 5)->node().name, "Slot_3x5");
    EXPECT_EQ(board.SlotAt(3, 5)->node().parent(), Slot::folder.get());
    EXPECT_EQ(Slot::folder->name, "Slots");
    EXPECT_EQ(Slot::all.size(), 81u);
}

TEST(FieldAssistant, TheFirstBoardHasNoTwoAlikeGameChosenNeighbours) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        BoardFixture board(seed);
        ASSERT_TRUE(board.Build(Square(9, '.')));
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                const int id = board.ChipAt(x, y)->id;
                // Looking only right and up compares each neighbouring pair once. The bounds keep
                // the lookup on the board, as x + 1 would be 9 in the last column.
                if (x < 8) {
                    EXPECT_NE(board.ChipAt(x + 1, y)->id, id);
                }
                if (y < 8) {
                    EXPECT_NE(board.ChipAt(x, y + 1)->id, id);
                }
            }
        }
        // The session shows each logical colour through the play's permutation.
        EXPECT_EQ(board.session->colorMask, board.field->field->colorMask);
    }
}

TEST(FieldAssistant, TheBoardAssemblesOnePiecePerFrame) {
    BoardFixture board;
    // 5 cells, a hole, one wall of each kind.
    const auto profile = board.MakeProfile(BoardSpec{
        {"1 2 #", "2 1 2"}, {{"wall_vertical", {{1, 0}}}, {"wall_horizontal", {{1, 1}}}}});
    LevelProfile::main = profile;
    // Started by hand instead of through Build, so that the loop below can look at the scene after
    // every single frame.
    host::RoutineHandle build = board.field->StartRoutine(board.field->CreateField());
    int frames = 0;
    int pieces = 0;
    while (build.running()) {
        board.Step();
        ++frames;
        // The folder does not exist until the build has made it, so the count stays 0 up to then.
        const int now =
            Slot::folder ? CountNamed(*Slot::folder, "Slot_") + CountNamed(*Slot::folder, "Wall_")
                         : 0;
        // At most one, not exactly one: some frames of the build add neither a slot nor a wall.
        EXPECT_LE(now - pieces, 1) << "frame " << frames;
        pieces = now;
        // A build that never ends fails here instead of hanging the test run.
        ASSERT_LT(frames, 500);
    }
    const int outline = CountNamed(*Slot::folder, "Wall_");
    // Rim 3 + 2 + 1 + 1 + 1 + 1 + 1 (the notch of the hole counts two sides), inner walls 2.
    EXPECT_EQ(outline, 12);
    // With 12 walls this comes to 20 frames. The exact count also catches a build step that starts
    // to take an extra frame without adding a piece, which the check in the loop would let
    // through.
    EXPECT_EQ(frames, 5 + 1 + 1 + outline + 1);
}

TEST(FieldAssistant, TheCameraLeavesBeforeTheBoardAssemblesAndTheSessionSlidesItIn) {
    BoardFixture board;
    host::Node* node = board.scene().CreateNode("GameCamera");
    GameCamera* camera = node->AddComponent<GameCamera>();
    // Still on the last board when the next level starts.
    ASSERT_TRUE(board.Build({"1 2", "2 1"}));
    // Long enough for the slide onto the first board to finish, so the test really starts with the
    // camera in place over an old level.
    board.StepSeconds(2.0f);
    ASSERT_TRUE(camera->playing);
    ASSERT_EQ(node->localPosition, camera->targetPosition);

    // Cleared first because the loop below takes isPlaying turning true as the sign that the new
    // board has begun.
    board.session->isPlaying = false;
    LevelProfile::main = board.MakeProfile(BoardSpec{{"1 2 1", "2 1 2", "1 2 1"}});
    board.field->StartLevel();
    int frames = 0;
    for (;;) {
        board.Step();
        ASSERT_LT(++frames, 500);
        if (board.session->isPlaying) break;
        // Frames without any slots say nothing about the order under test, so only those with part
        // of a board in the scene are checked.
        if (!Slot::folder || Slot::all.empty()) continue;
        // Cell by cell, all out of sight.
        ASSERT_FALSE(camera->playing) << "frame " << frames;
        ASSERT_EQ(node->localPosition, GameCamera::kAwayPosition) << "frame " << frames;
    }
    EXPECT_TRUE(camera->playing);
    // The slide comes down from the parked position onto the board, slow at first.
    board.Step();
    EXPECT_LT(node->localPosition.y, GameCamera::kParkedPosition.y);
    // The upper bound shows that the camera has moved after one step, this lower one that it moved
    // by less than half a unit, so a jump straight to the target fails.
    EXPECT_GT(node->localPosition.y, GameCamera::kParkedPosition.y - 0.5f);
    board.StepSeconds(2.0f);
    EXPECT_EQ(node->localPosition, camera->targetPosition);
}

TEST(FieldAssistant, StartingChipsComeFromTheCatalogue) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"S D 3 _"}));
    board.session->isPlaying = false;
    EXPECT_EQ(board.ChipAt(0, 0)->node().name, "Stone");
    EXPECT_EQ(board.ChipAt(0, 0)->chipType, "Stone");
    EXPECT_EQ(board.ChipAt(1, 0)->node().name, "Sugar");
    Chip* coloured = board.ChipAt(2, 0);
    // Authored colours count from 1 and the mask from 0, so colour 3 reads entry 2. The chip
    // carries the masked id, and its node name follows from that id rather than from the authored
    // number.
    EXPECT_EQ(coloured->id, board.session->colorMask[2]);  // authored colour 3
    EXPECT_EQ(coloured->node().name, "SimpleChip" + std::string(Chip::ColorName(coloured->id)));
    EXPECT_EQ(board.ChipAt(3, 0), nullptr);
}

TEST(FieldAssistant, UnknownChipKindsAndBlockersThatHoldNoChipGetNoChip) {
    BoardFixture board;
    // The name given here is what block_type refers to below. The template keeps the default
    // holdsChip = false, which is why cell 1 ends up without the chip its settings ask for.
    board.pool->Register("TestCrate", [](host::Scene& scene) {
        host::Node* n = ContentAssistant::NewTemplateRoot(scene, "TestCrate");
        n->AddComponent<FakeBlock>();
        return n;
    });
    std::vector<SlotSettings> cells{SlotSettings(0, 0), SlotSettings(1, 0), SlotSettings(2, 0)};
    cells[0].chip = "Bomb";
    cells[1].chip = "SimpleChip";
    cells[1].block_type = "TestCrate";
    cells[1].block_level = 2;
    cells[2].chip = "SimpleChip";
    cells[2].block_type = "NoSuchTemplate";
    // Neither unknown name may stop the build: the cell concerned goes without its chip or blocker
    // and the rest of the board still stands.
    ASSERT_TRUE(board.Build(OneRow(cells, FieldTarget::None)));
    EXPECT_EQ(board.ChipAt(0, 0), nullptr);
    EXPECT_EQ(board.ChipAt(1, 0), nullptr);
    IBlock* crate = board.SlotAt(1, 0)->block.get();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->node().name, "TestCrate_1x0");
    EXPECT_EQ(crate->level, 2);
    EXPECT_EQ(crate->slot.get(), board.SlotAt(1, 0));
    // A blocker missing from the content pool leaves the cell as a plain one.
    EXPECT_EQ(board.SlotAt(2, 0)->block.get(), nullptr);
    EXPECT_NE(board.ChipAt(2, 0), nullptr);
}

TEST(FieldAssistant, JellyExitsAndJamAppearOnlyOnTheirTargets) {
    SlotSettings cell(0, 0);
    cell.jelly_level = 2;
    cell.jam = "Jam A";
    cell.tags = {"SugarDrop"};
    cell.gravity = Utils::Side::Left;
    SlotSettings single(1, 0);
    single.jelly_level = 1;
    // The jelly member is the number of Jelly components expected in the scene, not a level: it is
    // 2 because both cells have jelly, one of level 2 and one of level 1.
    struct Case {
        FieldTarget target;
        int jelly;
        bool exit;
        bool jam;
    };
    for (const Case c :
         {Case{FieldTarget::None, 0, false, false}, Case{FieldTarget::Jelly, 2, false, false},
          Case{FieldTarget::SugarDrop, 0, true, false}, Case{FieldTarget::Jam, 0, false, true}}) {
        BoardFixture board;
        auto profile = OneRow({cell, single}, c.target);
        // Set in every case, although an exit is expected only when the target is SugarDrop.
        profile->targetSugarDropsCount = 1;
        ASSERT_TRUE(board.Build(profile));
        Slot* s = board.SlotAt(0, 0);
        EXPECT_EQ(board.scene().FindAll<Jelly>().size(), static_cast<std::size_t>(c.jelly));
        EXPECT_EQ(s->sugarDropSlot, c.exit);
        EXPECT_EQ(s->jam.get() != nullptr, c.jam);
        if (c.jelly) {
            EXPECT_EQ(s->jelly->level, 2);
            EXPECT_EQ(s->jelly->node().name, "Jelly_0x0");
            EXPECT_EQ(board.SlotAt(1, 0)->jelly->level, 1);
        }
        if (c.exit) {
            const host::Node* marker = s->node().FindChild("SugarDrop");
            ASSERT_NE(marker, nullptr);
            EXPECT_FLOAT_EQ(marker->localRotation, 180.0f + 90.0f);  // turned with its gravity
        }
        if (c.jam) {
            EXPECT_EQ(s->jam->type, "Jam A");
            EXPECT_EQ(s->jam->node().name, "Jam_0x0");
        }
    }
}

TEST(FieldAssistant, AddPowerupKeepsTheColourAndThePlaceOnScreen) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"P _", "G _"}));
    board.session->isPlaying = false;
    // The first string is the top row, so (0, 1) is the 'P' chip and the id 4 expected below is
    // its colour, not that of 'G'.
    Chip* old = board.ChipAt(0, 1);
    old->node().localPosition = {0.2f, 0.1f, 0.0f};  // caught mid-move
    const host::Vector3 where = old->node().position();
    Chip* fresh = board.field->AddPowerup({0, 1}, "SimpleChip");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->id, 4);
    EXPECT_EQ(board.ChipAt(0, 1), fresh);
    // Compared in world space, because the old chip was moved off its resting place. A squared
    // distance below 1e-10 allows an error of 0.00001 units.
    EXPECT_LT((fresh->node().position() - where).sqrMagnitude(), 1e-10f);
    EXPECT_TRUE(old->node().destroyed());
    // An unknown kind and a cell outside this 2 x 2 board both give null.
    EXPECT_EQ(board.field->AddPowerup({0, 1}, "NoSuchKind"), nullptr);
    EXPECT_EQ(board.field->AddPowerup({5, 5}, "SimpleChip"), nullptr);
}

TEST(FieldAssistant, BlockCrushHitsNeighboursThatAllowItAndBreaksStones) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"1 S 2", "2 1 2"}));
    // Two layers, so that the first hit only takes the level down to 1 and the blocker is still
    // there when its hits are read.
    FakeBlock* below = FakeBlock::On(*board.SlotAt(1, 0), 2);
    FakeBlock* aside = FakeBlock::On(*board.SlotAt(2, 1), 2);
    aside->nearHits = false;
    FakeBlock* centre = FakeBlock::On(*board.SlotAt(0, 1), 2);
    Chip* stone = board.ChipAt(1, 1);
    board.field->BlockCrush({0, 1}, true, false);
    EXPECT_EQ(centre->hits, 1);
    EXPECT_EQ(aside->hits, 0);
    EXPECT_EQ(below->hits, 0);  // not next to (0, 1)
    EXPECT_TRUE(stone->destroying);
    // Cell (1, 0) lies directly under (1, 1), so this second crush is the one that reaches the
    // lower blocker.
    board.field->BlockCrush({1, 1}, true, false);
    EXPECT_EQ(below->hits, 1);
}

TEST(FieldAssistant, TheSameSeedPlaysTheSameBoard) {
    auto play = [](std::uint64_t seed) {
        BoardFixture board(seed);
        EXPECT_TRUE(board.Build({"* * * *", "_ . . _", ". _ S .", "_ . _ ."}));
        EXPECT_TRUE(board.Settle());
        return board.Rows();
    };
    EXPECT_EQ(play(8), play(8));
    // Without this the line above would also pass if the seed were ignored. It relies on these two
    // seeds settling into different rows, so a change in how random numbers are drawn may call for
    // another pair.
    EXPECT_NE(play(8), play(9));
}

TEST(FieldAssistant, BuildingAndRemovingBoardsLeavesNothingBehind) {
    BoardFixture board(21);
    const BoardSpec busy{{"+ + + *", "_ . D _", "S _ . .", ". # _ _"},
                         {{"cells", {{{"at", {3, 1}}, {"teleport", {1, 3}}}}},
                          {"gravity", {". . . .", ". . . <", ". . . .", ". # . ."}},
                          {"stonePortion", 0.3}}};
    for (int round = 0; round < 12; ++round) {
        // Cut in at a different moment each time: mid-build, mid-fall, at rest.
        LevelProfile::main = board.MakeProfile(busy);
        board.field->StartLevel();
        // The cut moves from frame 3 in round 0 to frame 80 in round 11, with up to 55 more frames
        // after it. Round 3, for example, runs 24 frames, starts again and runs 15 more.
        board.Step(3 + round * 7);
        if (round % 3 == 0) board.field->StartLevel();  // a second start stops the first
        board.Step(round * 5);
        board.field->RemoveField();
        board.Step();
        EXPECT_TRUE(Slot::all.empty());
        EXPECT_FALSE(Slot::folder);
        EXPECT_TRUE(Chip::busyList.empty());
        EXPECT_TRUE(board.scene().FindAll<Chip>(true).empty());
    }
    // After twelve interrupted rounds a full build must still work, which would show leftovers in
    // the static state that the checks above do not look at.
    ASSERT_TRUE(board.Build(busy));
    ASSERT_TRUE(board.Settle());
}

}  // namespace
}  // namespace Zarvo
