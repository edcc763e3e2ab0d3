/*
 * Drives the board, the boosters, the pause page and the store with SDL mouse and finger events,
 * and compares the outcome with the session's counters, the saved profile and the list of sprites
 * to be drawn. The fixture opens the window and builds level 1; Play then waits until the board is
 * in view and at rest, because cells are turned into pixels through the camera and a moving one
 * would make the gestures miss. After a gesture a test waits for its effect, then for a quiet
 * board, and only then looks at chips and cells. Chips are followed through weak handles, which
 * turn false once a chip is gone. The TEST_P cases run once for each kind of pointer, the TEST_F
 * cases once.
 */
#include "app/game_scene.hpp"
#include "app/window_harness.hpp"
#include "app/window_runner.hpp"
#include "board/level.hpp"
#include "board/slot.hpp"
#include "boosters/booster_button.hpp"
#include "boosters/booster_shake.hpp"
#include "chips/chip.hpp"
#include "grid/level_profile.hpp"
#include "host/app_events.hpp"
#include "host/audio.hpp"
#include "host/clock.hpp"
#include "host/input.hpp"
#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/platform.hpp"
#include "host/render.hpp"
#include "host/resources.hpp"
#include "host/sandbox_billing.hpp"
#include "host/scene.hpp"
#include "host/sdl/draw_list.hpp"
#include "host/sdl/scene_renderer.hpp"
#include "host/sdl/sdl_runtime.hpp"
#include "host/sdl/text_cache.hpp"
#include "host/sdl/window.hpp"
#include "host/ui_button.hpp"
#include "host/ui_dropdown.hpp"
#include "host/ui_label.hpp"
#include "host/ui_slider.hpp"
#include "host/weak.hpp"
#include "input/control_assistant.hpp"
#include "localization/localization_assistant.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/user_profile_utils.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"
#include "store/store_catalogue.hpp"
#include "support/temp_dir.hpp"
#include "ui/cpanel.hpp"
#include "ui/game_camera.hpp"
#include "ui/item_counter.hpp"
#include "ui/ui_assistant.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

using Zarvo::Chip;
using Zarvo::SessionAssistant;
using Zarvo::Slot;
using Zarvo::Utils::int2;

// The device a TEST_P case plays with; Drag, Tap and PlayOnDevice choose their events by it.
enum class Pointer { Mouse, Finger };

// Ends the test's name in "/Mouse" or "/Finger" where GoogleTest would otherwise put an index.
// Such names must be unique and may hold only letters, digits and underscores.
std::string PointerName(const ::testing::TestParamInfo<Pointer>& info) {
    return info.param == Pointer::Mouse ? "Mouse" : "Finger";
}

// Serves TEST_P and TEST_F alike, with one rule: a TEST_F case has no parameter, so it must not
// call Drag, Tap, TapButton or PlayOnDevice, which read GetParam. Such cases use the harness's
// Click and DragWith.
class WindowInputTest : public ::testing::TestWithParam<Pointer>, protected WindowHarness {
  protected:
    void SetUp() override {
        // A fatal failure here returns before Build, which needs the window, and GoogleTest then
        // skips the test body.
        ASSERT_TRUE(Start());
        // The default options begin with 1 where the map's tests pass 0, so the game goes straight
        // into level 1 and Play needs no clicks to get there.
        Build(store);
    }
    // GoogleTest calls this after a failed SetUp too; Stop copes with that, since resetting an
    // empty pointer does nothing.
    void TearDown() override { Stop(); }

    // Until the level plays, its board in view and at rest.
    void Play() {
        // The page name alone is not enough: the level may not be playing yet, or the camera may
        // still be on its way, and either would spoil the first gesture.
        ASSERT_TRUE(FramesUntil([] {
            return Zarvo::UIAssistant::main->currentPage == "Field" &&
                   SessionAssistant::main->isPlaying && BoardInView();
        }));
        ASSERT_TRUE(Rest());
    }

    static bool BoardInView() {
        const Zarvo::GameCamera* camera = Zarvo::GameCamera::main;
        // The squared distance is compared, so 1e-6 stands for 0.001 units of the scene. The null
        // check covers the frames before a camera exists.
        return camera && camera->playing &&
               (camera->node().localPosition - camera->targetPosition).sqrMagnitude() < 1e-6f;
    }

    // The board is at rest once nothing has moved or waited to be analysed for a second.
    bool Rest() {
        // Counts quiet frames in a row: after 59 quiet ones a single busy frame sends the count
        // back to zero. A pause between two falls is therefore not taken for the end. The wait
        // gives up, and returns false, after the harness's default of 1200 frames.
        int still = 0;
        return FramesUntil([&] {
            still = SessionAssistant::main->CanIWait() ? still + 1 : 0;
            return still >= 60;
        });
    }

    // Output pixels, origin bottom-left (as the game sees them).
    host::Vector2 CellOnScreen(int2 c) const {
        // The result holds for the camera's position at this moment, so ask again after the camera
        // has moved. The cell must exist, as its slot is used without a check.
        const auto* camera = Zarvo::ControlAssistant::main->controlCamera.get();
        return camera->WorldToScreenPoint(Slot::GetSlot(c)->node().position());
    }

    // Press on `from`, drag in four frames to `to`, release; a frame after each event.
    void Drag(host::Vector2 from, host::Vector2 to) {
        DragWith(GetParam() == Pointer::Finger, from, to);
    }

    // The game as the pointer's device runs it: a phone reads fingers and no mouse.
    void PlayOnDevice() {
        if (GetParam() == Pointer::Finger) {
            // SetUp has already built a scene as for a mouse, so the flag is set first and the
            // game built once more to start with it.
            host::Input::Get().mobilePlatform = true;
            Build(store);
        }
        Play();
    }

    // A press and a release on one spot, a frame after each.
    void Tap(host::Vector2 at) {
        // The mouse goes through the harness's Click. The finger sends SDL's touch events, and
        // PushFinger adds the made-up mouse events that SDL would send along, so a game that
        // counted both would handle one tap twice.
        if (GetParam() == Pointer::Mouse) {
            Click(at);
            return;
        }
        PushFinger(SDL_FINGERDOWN, at);
        frames->Frame(kFrame);
        PushFinger(SDL_FINGERUP, at);
        frames->Frame(kFrame);
    }
    void TapButton(const std::string& path) {
        auto* button = Widget<host::UIButton>(path);
        // A missing button ends only this helper and the calling test runs on, so the tests check
        // the page that the tap should have opened.
        ASSERT_NE(button, nullptr) << path;
        Tap(button->screenRect.center());
    }

    // Null when no chip is picked, so the tests use it both for which cell is picked and for
    // whether there is a pick at all.
    static Slot* Picked() { return Zarvo::ControlAssistant::main->selectedSlot.get(); }

    // The pick's ring as the next frame draws it: where (output pixels, origin bottom-left)
    // and whether a chip is drawn over it there.
    struct Ring {
        host::Vector2 at;
        // Tells the ring's place in the drawing order: true if a chip's sprite comes later at the
        // same spot.
        bool underAChip = false;
    };
    std::vector<Ring> RingsDrawn() const {
        int width = 0, height = 0;
        window->OutputSize(width, height);
        host::sdl::DrawList list;
        // Collects the commands for the scene as it stands, without stepping it, so looking at the
        // ring changes nothing in the game.
        host::sdl::CollectDrawList(*scene, width, height, list);
        const auto& commands = list.commands;
        auto isSprite = [](const host::sdl::DrawCommand& c) {
            // A command may carry no name, so the pointer is tested here before the code below
            // reads through it.
            return c.kind == host::sdl::DrawCommand::Kind::Sprite && c.name;
        };
        std::vector<Ring> rings;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const auto& ring = commands[i];
            if (!isSprite(ring) || *ring.name != Zarvo::ControlAssistant::kSelectionSprite)
                continue;
            // Commands are drawn in list order, so only those after the ring can cover it. Their
            // centres must lie within one pixel: a chip half a pixel off counts, one in the next
            // cell does not. For the last command the range is empty and the answer is false.
            const bool covered =
                std::any_of(commands.begin() + static_cast<std::ptrdiff_t>(i) + 1, commands.end(),
                            [&](const auto& c) {
                                return isSprite(c) && c.name->starts_with("chip_") &&
                                       std::hypot(c.x - ring.x, c.y - ring.y) < 1.0f;
                            });
            // The draw list counts y downwards from the top, the tests upwards from the bottom: in
            // a window 800 high, 300 becomes 500.
            rings.push_back({{ring.x, static_cast<float>(height) - ring.y}, covered});
        }
        return rings;
    }
    void ExpectRingOn(int2 cell) const {
        const std::vector<Ring> rings = RingsDrawn();
        // Has to be fatal, since the next lines read the first element; it also catches a second
        // ring left behind on an earlier pick.
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_LT((rings[0].at - CellOnScreen(cell)).magnitude(), 1.0f);
        EXPECT_TRUE(rings[0].underAChip) << "the ring goes under the chip, not over it";
    }

    // A move that makes a plain line of three, its chips as the search found them.
    static std::optional<SessionAssistant::Move> LineMove() {
        for (const auto& move : SessionAssistant::main->FindMoves()) {
            // A move may come without a solution, so that is tested first. Exactly three keeps
            // longer lines out, and the tests can then expect the three chips to vanish and one
            // move to be spent.
            if (move.solution && move.solution->count == 3) return move;
        }
        return std::nullopt;
    }
    // Two different chips side by side whose swap makes nothing.
    static std::optional<std::pair<int2, int2>> NoMovePair() {
        const auto moves = SessionAssistant::main->FindMoves();
        for (const Slot* slot : Slot::all) {
            const int2 a = slot->coord;
            // Looking only to the right meets every horizontal pair once; at the edge of the board
            // there is no such slot and the pair is skipped. Pairs one above the other are not
            // tried.
            const int2 b{a.x + 1, a.y};
            const Slot* right = Slot::GetSlot(b);
            // Chips with the same id are passed over, for after their swap the board would look as
            // it did before.
            if (!right || !slot->chip() || !right->chip() || slot->chip()->id == right->chip()->id)
                continue;
            // The search may list a move from either of its two cells, so both directions are
            // compared.
            const bool isMove = std::any_of(moves.begin(), moves.end(), [&](const auto& m) {
                return (m.from == a && m.to == b) || (m.from == b && m.to == a);
            });
            if (!isMove) return std::pair{a, b};
        }
        return std::nullopt;
    }

    void ExpectFullBoard() const {
        // Call it only after Rest: while chips are falling, empty cells are normal. The checks are
        // not fatal, so one run names every empty cell.
        for (const Slot* slot : Slot::all) {
            EXPECT_NE(slot->chip(), nullptr) << "empty cell " << slot->x() << "," << slot->y();
        }
        EXPECT_TRUE(Chip::busyList.empty());
    }
};

// The board is built a cell a frame behind the loading page, which does not change: were
// those frames taken as idle, the window loop would wait between them and the build would
// take seconds.
TEST_F(WindowInputTest, TheLoopStaysBusyWhileTheBoardIsBuiltBehindAStillPage) {
    int building = 0, quiet = 0;
    for (int frame = 0; frame < 600 && !SessionAssistant::main->isPlaying; ++frame) {
        // Takes the events and steps by hand where other tests call Frame, because the answer of
        // StepAndDraw is needed here. The 0.0 asks for no waiting.
        frames->TakeEvents(0.0);
        const bool drew = frames->StepAndDraw(kFrame);
        // The page is read after the step, so the frame that leaves the loading page is not
        // counted as building.
        if (Zarvo::UIAssistant::main->currentPage != "Loading") continue;
        ++building;
        // A frame is quiet when nothing was drawn and the scene reports no change; a single one of
        // these would let the loop wait.
        if (!drew && !frames->sceneChanged()) ++quiet;
    }
    ASSERT_TRUE(SessionAssistant::main->isPlaying);
    // 7 * 7 asks for at least 49 building frames; a board set up in one go would pass the check on
    // quiet frames without proving anything.
    EXPECT_GE(building, 7 * 7) << "a frame for each cell of level 1";
    EXPECT_EQ(quiet, 0);
}

// The language menu on the pause page, driven by clicks: the texts change at once, and the
// next start of the game, reading the saves from disk, speaks the chosen language.
TEST_F(WindowInputTest, ALanguagePickedInThePauseMenuShowsAtOnceAndSurvivesARestart) {
    test::TempDir dir;
    // A store on a real file, where other tests keep their saves in memory, so that the second
    // start has something to read from disk.
    auto saves = std::make_unique<host::FileKeyValueStore>(dir.path() / "save.kv");
    Build(*saves);
    Play();
    auto* pause = Widget<host::UIButton>("HUD/TopRow/PauseButton");
    ASSERT_NE(pause, nullptr);
    Click(pause->screenRect.center());
    ASSERT_EQ(Text("PausePopup/Card/Resume/Caption"), "Resume");

    auto* menu = Widget<host::UIDropdown>("PausePopup/Card/Language");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->options,
              (std::vector<std::string>{"English", "Deutsch", "Français", "Español", "Русский"}));
    Click(menu->screenRect.center());
    ASSERT_TRUE(menu->expanded());
    // Options count from 0, so 1 is "Deutsch". The list has to be open for this click, which is
    // why expanded() is asserted first.
    Click(menu->optionRect(1).center());
    EXPECT_FALSE(menu->expanded());
    EXPECT_EQ(Zarvo::LocalizationAssistant::main->current_language, Zarvo::Language::German);
    EXPECT_EQ(Text("PausePopup/Card/Resume/Caption"), "Fortsetzen");
    EXPECT_EQ(Text("PausePopup/Card/Title"), "Pause");
    EXPECT_EQ(Text("HUD/Panel/Score/Caption"), "Punkte");

    // What is on disk now, were the game killed, is all the next one has.
    host::FileKeyValueStore reopened(dir.path() / "save.kv");
    EXPECT_EQ(reopened.GetString("Language"), "German");
    Build(reopened);
    // The first store may go only now: Build has just dropped the scene that was playing on it.
    saves.reset();
    Play();
    EXPECT_EQ(Zarvo::LocalizationAssistant::main->current_language, Zarvo::Language::German);
    EXPECT_EQ(Text("HUD/Panel/Score/Caption"), "Punkte");
}

// The store from the pause page's way out to the level list: a click on the store button, a
// click on an offer's price; an offer the player can no longer afford leaves the page.
TEST_F(WindowInputTest, AnOfferBoughtByClicksInTheStoreSpendsSeedsAndIsSaved) {
    Play();
    Click(Widget<host::UIButton>("HUD/TopRow/PauseButton")->screenRect.center());
    Click(Widget<host::UIButton>("PausePopup/Card/Quit")->screenRect.center());
    ASSERT_TRUE(FramesUntil([] { return Zarvo::UIAssistant::main->currentPage == "LevelList"; }));
    auto* storeButton = Widget<host::UIButton>("LevelList/StoreButton");
    ASSERT_NE(storeButton, nullptr);
    Click(storeButton->screenRect.center());
    ASSERT_EQ(Zarvo::UIAssistant::main->currentPage, "Store");

    Zarvo::UserProfile& profile = *Zarvo::ProfileAssistant::main->local_profile;
    profile.Set("seed", 150);
    // The profile was changed directly and not by a purchase, so the counters are told to read it
    // again before their text is checked.
    Zarvo::ItemCounter::RefreshAll();
    EXPECT_EQ(Text("Store/Card/Seeds/Count"), "150");
    // The first offer: 3 spoons for 90 seeds.
    auto* buy = Widget<host::UIButton>("Store/Card/Offers/Offer0/Buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(Text("Store/Card/Offers/Offer0/Buy/Price"), "90");
    const std::int32_t spoons = profile.Get("spoon");
    Click(buy->screenRect.center());
    // 150 seeds less the price of 90 leave 60, which is too little for this offer a second time
    // but still enough for the fourth one.
    EXPECT_EQ(profile.Get("seed"), 60);
    EXPECT_EQ(profile.Get("spoon"), spoons + 3);
    EXPECT_EQ(Text("Store/Card/Seeds/Count"), "60");
    EXPECT_EQ(Widget<host::UIButton>("Store/Card/Offers/Offer0/Buy"), nullptr)
        << "90 seeds are more than the player has now: the offer is hidden on the store page";
    EXPECT_NE(Widget<host::UIButton>("Store/Card/Offers/Offer3/Buy"), nullptr)
        << "60 seeds still do";
    frames->Frame(kFrame);
    // Reads the profile back from the store: the live one was checked above, and this shows that
    // the purchase was written as well.
    EXPECT_EQ(Zarvo::UserProfileUtils::ReadProfileFromDevice(store, clock).Get("spoon"),
              spoons + 3);
    // The billing products show the prices the sandbox store asks.
    EXPECT_EQ(Text("Store/Card/Products/Product0/Buy/Price"), "$0.99");
}

// The boosters on the bar under the board, pressed and aimed with the mouse.
struct BoosterPicks {
    static std::int32_t Count(const char* item) {
        // Read from the live profile, not from the store, so a change shows without waiting for a
        // save.
        return Zarvo::ProfileAssistant::main->local_profile->Get(item);
    }
    static std::string Page() { return Zarvo::UIAssistant::main->currentPage; }
    // A cell holding a chip of the given kind, or nullptr.
    static Slot* CellWith(const char* chipType) {
        for (Slot* slot : Slot::all) {
            // The first match in the order of Slot::all is taken. Empty cells are skipped, so the
            // slot returned holds a chip at the time of the call; later frames may change that.
            if (slot->chip() && slot->chip()->chipType == chipType) return slot;
        }
        return nullptr;
    }
};

TEST_F(WindowInputTest, TheSpoonIgnoresAPickOffTheBoardThenScoopsTheChipPicked) {
    Play();
    ASSERT_EQ(BoosterPicks::Count("spoon"), 1) << "a first run starts with one of each";
    auto* spoon = Widget<host::UIButton>("HUD/Boosters/Booster_spoon");
    ASSERT_NE(spoon, nullptr);
    Click(spoon->screenRect.center());
    ASSERT_EQ(BoosterPicks::Page(), "Booster");
    // The wait comes before any click on the board, so that the click is meant for the spoon and
    // cannot start a swap.
    ASSERT_TRUE(FramesUntil([] { return !Zarvo::ControlAssistant::main->enabled(); }, 30))
        << "the swipe control is off while the spoon waits";
    frames->Frame(kFrame);
    // The top of the screen, over no cell: nothing happens.
    Click({10.0f, static_cast<float>(host::Input::Get().screenHeight) * 0.8f});
    // Half a second in which a wrongly accepted pick would close the booster page or spend the
    // spoon.
    for (int i = 0; i < 30; ++i)
        frames->Frame(kFrame);
    EXPECT_EQ(BoosterPicks::Page(), "Booster");
    EXPECT_EQ(BoosterPicks::Count("spoon"), 1);

    Slot* cell = BoosterPicks::CellWith("SimpleChip");
    ASSERT_NE(cell, nullptr);
    // Held before the click, because the cell is refilled afterwards and would then answer with a
    // different chip.
    const host::Weak<Chip> chip = cell->chip();
    const std::int32_t events = SessionAssistant::main->eventCount;
    Click(CellOnScreen(cell->coord));
    ASSERT_TRUE(FramesUntil([] { return BoosterPicks::Page() == "Field"; }, 300));
    EXPECT_EQ(BoosterPicks::Count("spoon"), 0);
    EXPECT_GT(SessionAssistant::main->eventCount, events);
    EXPECT_TRUE(Zarvo::ControlAssistant::main->enabled());
    EXPECT_TRUE(Rest());
    EXPECT_FALSE(chip) << "the chip picked is gone";
    ExpectFullBoard();
    EXPECT_EQ(Text("HUD/Boosters/Booster_spoon/Plus/Badge"), "+") << "none left: a plus";
}

TEST_F(WindowInputTest, APageShownWhileTheFingerWaitsCancelsItAndCostsNothing) {
    Play();
    Click(Widget<host::UIButton>("HUD/Boosters/Booster_finger")->screenRect.center());
    ASSERT_EQ(BoosterPicks::Page(), "Booster");
    Slot* cell = BoosterPicks::CellWith("SimpleChip");
    ASSERT_NE(cell, nullptr);
    Click(CellOnScreen(cell->coord));
    // One frame only: the booster has to have taken the pick but must not have reached the chip
    // yet, or there would be nothing left to cancel.
    frames->Frame(kFrame);
    // The finger is on its way; the pause button ends it before it changes the chip.
    Click(Widget<host::UIButton>("HUD/TopRow/PauseButton")->screenRect.center());
    ASSERT_EQ(BoosterPicks::Page(), "Pause");
    Click(Widget<host::UIButton>("PausePopup/Card/Resume")->screenRect.center());
    ASSERT_TRUE(FramesUntil([] { return BoosterPicks::Page() == "Field"; }, 120));
    // Four seconds of play after the pause, so that a booster which had merely been delayed would
    // still show itself in the checks below.
    for (int i = 0; i < 240; ++i)
        frames->Frame(kFrame);
    EXPECT_EQ(BoosterPicks::Count("finger"), 1);
    EXPECT_EQ(cell->chip()->chipType, "SimpleChip");
    EXPECT_EQ(scene->Find("BoosterFinger"), nullptr) << "the logic object went";
    EXPECT_TRUE(Zarvo::ControlAssistant::main->enabled());
}

TEST_F(WindowInputTest, TheHandSwapsTwoChipsThatMakeNoMatchAtNoCostInMoves) {
    Play();
    SessionAssistant& session = *SessionAssistant::main;
    // Searched on the resting board before the booster is pressed; the pair must not be a legal
    // move, or the chips would change places without the booster's help.
    const auto moves = session.FindMoves();
    std::optional<std::pair<int2, int2>> pair;
    for (const Slot* slot : Slot::all) {
        const int2 a = slot->coord;
        const int2 b{a.x + 1, a.y};
        const Slot* right = Slot::GetSlot(b);
        if (!right || !slot->chip() || !right->chip() || slot->chip()->id == right->chip()->id)
            continue;
        const bool isMove = std::any_of(moves.begin(), moves.end(), [&](const auto& m) {
            return (m.from == a && m.to == b) || (m.from == b && m.to == a);
        });
        if (!isMove) {
            pair = std::pair{a, b};
            break;
        }
    }
    ASSERT_TRUE(pair);
    // Two handles taken before the exchange; afterwards they prove that the same two chips have
    // changed places and that neither was cleared and replaced.
    const host::Weak<Chip> left = Slot::GetSlot(pair->first)->chip();
    const host::Weak<Chip> right = Slot::GetSlot(pair->second)->chip();
    const std::int32_t movesLeft = session.movesCount;
    Click(Widget<host::UIButton>("HUD/Boosters/Booster_hand")->screenRect.center());
    ASSERT_EQ(BoosterPicks::Page(), "Booster");
    for (int i = 0; i < 20; ++i)
        frames->Frame(kFrame);
    const host::Vector2 from = CellOnScreen(pair->first), to = CellOnScreen(pair->second);
    PushMouse(SDL_MOUSEBUTTONDOWN, from);
    frames->Frame(kFrame);
    // The steps reach 0.25, 0.5, 0.75 and 1 of the way, so the last motion already lies on the
    // target cell when the button goes up.
    for (int step = 1; step <= 4; ++step) {
        PushMouse(SDL_MOUSEMOTION, from + (to - from) * (static_cast<float>(step) / 4.0f));
        frames->Frame(kFrame);
    }
    PushMouse(SDL_MOUSEBUTTONUP, to);
    frames->Frame(kFrame);
    ASSERT_TRUE(FramesUntil([] { return BoosterPicks::Page() == "Field"; }, 300));
    ASSERT_TRUE(Rest());
    // Both chips must still exist before they are compared: two vanished ones would give null on
    // either side.
    ASSERT_TRUE(left && right);
    EXPECT_EQ(Slot::GetSlot(pair->first)->chip(), right.get()) << "exchanged anyway";
    EXPECT_EQ(Slot::GetSlot(pair->second)->chip(), left.get());
    EXPECT_EQ(session.movesCount, movesLeft);
    EXPECT_EQ(BoosterPicks::Count("hand"), 0);
}

TEST_F(WindowInputTest, TheShakerPressedTwiceShakesOnceAndAnEmptyBoosterOpensTheStore) {
    Play();
    auto* shaker = Widget<host::UIButton>("HUD/Boosters/Booster_shaker");
    ASSERT_NE(shaker, nullptr);
    Click(shaker->screenRect.center());
    // Uses the rectangle already at hand. Looking the button up again would run more frames
    // between the two presses, and the second is meant to fall into the first shake.
    Click(shaker->screenRect.center());
    ASSERT_TRUE(FramesUntil([] { return !Zarvo::BoosterShake::busy; }, 600));
    // The player starts with one shaker, so a second press that also paid would leave -1.
    EXPECT_EQ(BoosterPicks::Count("shaker"), 0) << "one shake, one shaker, never below zero";
    ASSERT_TRUE(Rest());
    ExpectFullBoard();
    Click(Widget<host::UIButton>("HUD/Boosters/Booster_shaker")->screenRect.center());
    EXPECT_EQ(BoosterPicks::Page(), "Store");
    // The store is told which booster was wanted, so the id must be that of the button just
    // pressed.
    EXPECT_EQ(Zarvo::BoosterButton::boosterSelectedId, "shaker");
    EXPECT_EQ(BoosterPicks::Count("shaker"), 0);
}

TEST_P(WindowInputTest, ADragThatMakesALineSwapsClearsTheLineAndRefillsTheBoard) {
    Play();
    SessionAssistant& session = *SessionAssistant::main;
    std::optional<SessionAssistant::Move> line;
    for (const auto& move : session.FindMoves()) {
        if (move.solution && move.solution->count == 3) {
            line = move;
            break;
        }
    }
    ASSERT_TRUE(line) << "seed 11 gives level 1 a plain three-in-a-row move";
    // The chips of the line, taken in the frame the search made them.
    std::vector<host::Weak<Chip>> matched(line->solution->chips.begin(),
                                          line->solution->chips.end());
    ASSERT_EQ(matched.size(), 3u);
    const std::int32_t movesLeft = session.movesCount;
    const std::int32_t score = session.score;
    const host::Vector2 from = CellOnScreen(line->from);
    const host::Vector2 to = CellOnScreen(line->to);
    // Guards the test itself: in a window 800 high the drag must be longer than 40 pixels, or a
    // missing swap would say nothing about the swap logic.
    ASSERT_GT((to - from).magnitude(), 0.05f * static_cast<float>(host::Input::Get().screenHeight))
        << "a drag from cell to cell passes the gesture threshold";

    Drag(from, to);
    ASSERT_TRUE(FramesUntil([&] { return session.swapEvent == 1; }, 120));
    ASSERT_TRUE(Rest());

    // Asked again after the board has come to rest. The finger's drag also sent mouse events, and
    // a game that followed both could have made a second swap by now.
    EXPECT_EQ(session.swapEvent, 1) << "one gesture, one swap";
    EXPECT_EQ(session.movesCount, movesLeft - 1);
    EXPECT_GT(session.score, score);
    // At least one, since the refill may happen to form further lines.
    EXPECT_GE(session.matchCount, 1);
    for (const auto& chip : matched)
        EXPECT_FALSE(chip) << "a chip of the line is still there";
    ExpectFullBoard();
    EXPECT_GT(frames->framesDrawn(), 0);
}

TEST_P(WindowInputTest, ADragThatMakesNoLineSwapsAndSwapsBack) {
    Play();
    SessionAssistant& session = *SessionAssistant::main;
    const auto moves = session.FindMoves();
    auto isMove = [&](int2 a, int2 b) {
        for (const auto& m : moves) {
            if ((m.from == a && m.to == b) || (m.from == b && m.to == a)) return true;
        }
        return false;
    };
    // Same search as NoMovePair: neighbours in a row, different chips, and no legal move in either
    // direction.
    std::optional<std::pair<int2, int2>> pair;
    for (const Slot* slot : Slot::all) {
        const int2 a = slot->coord;
        const int2 b{a.x + 1, a.y};
        const Slot* right = Slot::GetSlot(b);
        if (!right || !slot->chip() || !right->chip()) continue;
        if (slot->chip()->id == right->chip()->id || isMove(a, b)) continue;
        pair = std::pair{a, b};
        break;
    }
    ASSERT_TRUE(pair);
    const host::Weak<Chip> left = Slot::GetSlot(pair->first)->chip();
    const host::Weak<Chip> right = Slot::GetSlot(pair->second)->chip();
    const host::Vector3 home = Slot::GetSlot(pair->first)->node().position();
    // The distance between two cells in the scene's own units, so the check on the chip's travel
    // holds for any size of board.
    const float cell = (Slot::GetSlot(pair->second)->node().position() - home).magnitude();
    const std::int32_t movesLeft = session.movesCount;
    const std::int32_t score = session.score;

    Drag(CellOnScreen(pair->first), CellOnScreen(pair->second));
    // The refused swap still shows: the chip travels towards its neighbour and back.
    float farthest = 0.0f;
    int still = 0;
    // Waits as Rest does, for 60 quiet frames in a row, but measures the chip in every frame on
    // the way: afterwards it is home again and the trip could no longer be seen.
    ASSERT_TRUE(FramesUntil([&] {
        if (left) farthest = std::max(farthest, (left->node().position() - home).magnitude());
        still = session.CanIWait() ? still + 1 : 0;
        return still >= 60;
    }));

    EXPECT_GT(farthest, 0.5f * cell) << "the chips never moved";
    ASSERT_TRUE(left && right);
    EXPECT_EQ(Slot::GetSlot(pair->first)->chip(), left.get());
    EXPECT_EQ(Slot::GetSlot(pair->second)->chip(), right.get());
    EXPECT_LT((left->node().position() - home).magnitude(), 1e-3f) << "back in its cell";
    // Counts only swaps that stand, so a refused one leaves it at 0 and takes no move.
    EXPECT_EQ(session.swapEvent, 0);
    EXPECT_EQ(session.movesCount, movesLeft);
    EXPECT_EQ(session.score, score);
    ExpectFullBoard();
}

TEST_P(WindowInputTest, ATapThenATapOnANeighbourSwapsAsADragWouldWithTheRingMeanwhile) {
    PlayOnDevice();
    SessionAssistant& session = *SessionAssistant::main;
    const auto line = LineMove();
    ASSERT_TRUE(line) << "seed 11 gives level 1 a plain three-in-a-row move";
    // Copied before the first tap, because the solution describes the board only as it was when
    // the search ran.
    std::vector<host::Weak<Chip>> matched(line->solution->chips.begin(),
                                          line->solution->chips.end());
    const std::int32_t movesLeft = session.movesCount;
    const std::int32_t score = session.score;
    EXPECT_TRUE(RingsDrawn().empty());

    Tap(CellOnScreen(line->from));
    ASSERT_EQ(Picked(), Slot::GetSlot(line->from));
    ExpectRingOn(line->from);
    // Half a second without input: the pick must not time out, nor turn into a swap by itself.
    for (int i = 0; i < 30; ++i)
        frames->Frame(kFrame);
    EXPECT_EQ(Picked(), Slot::GetSlot(line->from)) << "a pick waits as long as it takes";
    EXPECT_EQ(session.swapEvent, 0);

    Tap(CellOnScreen(line->to));
    // The pick goes with the tap itself, before the swap has ended, so the ring does not linger
    // while the chips move.
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_TRUE(RingsDrawn().empty());
    ASSERT_TRUE(FramesUntil([&] { return session.swapEvent == 1; }, 120));
    ASSERT_TRUE(Rest());
    EXPECT_EQ(session.swapEvent, 1);
    EXPECT_EQ(session.movesCount, movesLeft - 1);
    EXPECT_GT(session.score, score);
    for (const auto& chip : matched)
        EXPECT_FALSE(chip) << "a chip of the line is still there";
    ExpectFullBoard();
    EXPECT_TRUE(RingsDrawn().empty());
}

TEST_P(WindowInputTest, ATapTapThatMakesNoLineSwapsBackAndCostsNoMove) {
    PlayOnDevice();
    SessionAssistant& session = *SessionAssistant::main;
    const auto pair = NoMovePair();
    ASSERT_TRUE(pair);
    const host::Weak<Chip> left = Slot::GetSlot(pair->first)->chip();
    const host::Weak<Chip> right = Slot::GetSlot(pair->second)->chip();
    const host::Vector3 home = Slot::GetSlot(pair->first)->node().position();
    const float cell = (Slot::GetSlot(pair->second)->node().position() - home).magnitude();
    const std::int32_t movesLeft = session.movesCount;
    // Unlike swapEvent, this count also goes up for a refused swap, so it shows that the two taps
    // did ask for one.
    const std::int32_t events = session.eventCount;

    Tap(CellOnScreen(pair->first));
    Tap(CellOnScreen(pair->second));
    float farthest = 0.0f;
    int still = 0;
    // The same measured wait as for the refused drag: the farthest point has to be caught while
    // the chip is out.
    ASSERT_TRUE(FramesUntil([&] {
        if (left) farthest = std::max(farthest, (left->node().position() - home).magnitude());
        still = session.CanIWait() ? still + 1 : 0;
        return still >= 60;
    }));
    EXPECT_GT(farthest, 0.5f * cell) << "the refused swap shows: out and back";
    ASSERT_TRUE(left && right);
    EXPECT_EQ(Slot::GetSlot(pair->first)->chip(), left.get());
    EXPECT_EQ(Slot::GetSlot(pair->second)->chip(), right.get());
    EXPECT_EQ(session.swapEvent, 0);
    EXPECT_EQ(session.movesCount, movesLeft);
    EXPECT_EQ(session.eventCount, events + 1) << "counted as the refused drag is";
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_TRUE(RingsDrawn().empty());
}

TEST_P(WindowInputTest, ATapOnThePickDropsItATapFarAwayMovesItAndADragStaysADrag) {
    PlayOnDevice();
    SessionAssistant& session = *SessionAssistant::main;
    const auto line = LineMove();
    ASSERT_TRUE(line);
    // A chip two cells away from the line's first one, in its row or column.
    const int2 a = line->from;
    // Two cells away means no neighbour, so the second tap must move the pick and not swap. From
    // (3,3) the candidates are (5,3), (1,3), (3,5) and (3,1); the first one that exists and holds
    // a chip is taken.
    std::optional<int2> far;
    for (const int2 c :
         {int2{a.x + 2, a.y}, int2{a.x - 2, a.y}, int2{a.x, a.y + 2}, int2{a.x, a.y - 2}}) {
        if (Slot::GetSlot(c) && Slot::GetSlot(c)->chip()) {
            far = c;
            break;
        }
    }
    ASSERT_TRUE(far);
    const std::int32_t movesLeft = session.movesCount;
    const std::int32_t events = session.eventCount;
    const host::Weak<Chip> farChip = Slot::GetSlot(*far)->chip();

    Tap(CellOnScreen(a));
    ASSERT_EQ(Picked(), Slot::GetSlot(a));
    Tap(CellOnScreen(a));
    EXPECT_EQ(Picked(), nullptr) << "a second tap on the pick drops it";
    EXPECT_TRUE(RingsDrawn().empty());

    // The pick was dropped just above, so the cell is tapped anew to have one that can move.
    Tap(CellOnScreen(a));
    Tap(CellOnScreen(*far));
    EXPECT_EQ(Picked(), Slot::GetSlot(*far));
    ExpectRingOn(*far);

    // Over no cell: the pick goes.
    Tap({10.0f, static_cast<float>(host::Input::Get().screenHeight) * 0.8f});
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_TRUE(RingsDrawn().empty());
    for (int i = 0; i < 30; ++i)
        frames->Frame(kFrame);
    // Covers all the taps so far in one check: even a refused swap would have raised the count.
    EXPECT_EQ(session.eventCount, events) << "no swap was asked for, not even a refused one";
    EXPECT_EQ(Slot::GetSlot(*far)->chip(), farChip.get());
    EXPECT_EQ(session.movesCount, movesLeft);

    // With a chip picked, a drag swaps what it drags and the pick goes.
    Tap(CellOnScreen(*far));
    ASSERT_EQ(Picked(), Slot::GetSlot(*far));
    // The drag starts on a cell other than the picked one, so a swap that used the pick as its
    // first cell would not make this line.
    Drag(CellOnScreen(line->from), CellOnScreen(line->to));
    EXPECT_EQ(Picked(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return session.swapEvent == 1; }, 120));
    ASSERT_TRUE(Rest());
    EXPECT_EQ(session.movesCount, movesLeft - 1);
    EXPECT_TRUE(RingsDrawn().empty());
}

// A pick never outlives a page, and a booster waiting for its own pick never meets one.
TEST_P(WindowInputTest, APageOrABoosterDropsThePickAndTheBoosterTakesItsOwn) {
    PlayOnDevice();
    SessionAssistant& session = *SessionAssistant::main;
    const auto line = LineMove();
    ASSERT_TRUE(line);
    // The spoon is later aimed at this cell, and that part of the test expects an ordinary chip
    // there.
    ASSERT_EQ(Slot::GetSlot(line->to)->chip()->chipType, "SimpleChip");
    const std::int32_t events = session.eventCount;

    Tap(CellOnScreen(line->from));
    ASSERT_EQ(Picked(), Slot::GetSlot(line->from));
    TapButton("HUD/TopRow/PauseButton");
    ASSERT_EQ(BoosterPicks::Page(), "Pause");
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_TRUE(RingsDrawn().empty());
    TapButton("PausePopup/Card/Resume");
    ASSERT_TRUE(FramesUntil([] { return BoosterPicks::Page() == "Field"; }, 120));
    EXPECT_EQ(Picked(), nullptr);
    // Taps on the pause button and on the popup pass over the same screen as the board; none of
    // them may reach it as a swap.
    EXPECT_EQ(session.eventCount, events) << "the taps on the pages moved no chip";
    // The popup's card covers the board until it has gone.
    ASSERT_TRUE(FramesUntil([] { return Zarvo::CPanel::uiAnimation == 0; }, 120));

    Tap(CellOnScreen(line->from));
    ASSERT_EQ(Picked(), Slot::GetSlot(line->from));
    TapButton("HUD/Boosters/Booster_spoon");
    ASSERT_EQ(BoosterPicks::Page(), "Booster");
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_TRUE(RingsDrawn().empty());
    for (int i = 0; i < 30; ++i)
        frames->Frame(kFrame);
    // The neighbour whose swap with the old pick would make a line: the spoon scoops it.
    const host::Weak<Chip> scooped = Slot::GetSlot(line->to)->chip();
    Tap(CellOnScreen(line->to));
    ASSERT_TRUE(FramesUntil([] { return BoosterPicks::Page() == "Field"; }, 300));
    ASSERT_TRUE(Rest());
    EXPECT_FALSE(scooped);
    EXPECT_EQ(BoosterPicks::Count("spoon"), 0);
    // The tapped cell is a neighbour of the former pick, so a pick that had survived the booster
    // would show here as a swap.
    EXPECT_EQ(session.swapEvent, 0) << "no swap came of the pick made before the booster";
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_TRUE(RingsDrawn().empty());
}

// Both volume sliders on the pause page, dragged past either end: the knob stays on the track
// and the fill meets it.
TEST_F(WindowInputTest, ThePauseSlidersKeepTheirKnobOnTheTrackAtBothEnds) {
    Play();
    Click(Widget<host::UIButton>("HUD/TopRow/PauseButton")->screenRect.center());
    ASSERT_EQ(BoosterPicks::Page(), "Pause");
    const float width = static_cast<float>(host::Input::Get().screenWidth);
    for (const char* path : {"PausePopup/Card/MusicVolume", "PausePopup/Card/SfxVolume"}) {
        auto* slider = Widget<host::UISlider>(path);
        ASSERT_NE(slider, nullptr) << path;
        const host::Rect track = slider->screenRect;
        // A track wider than it is high: the checks below rely on the knob running from left to
        // right.
        ASSERT_GT(track.width, track.height) << path;
        // The right end comes first, so the second drag has the whole track to cross. Each drag
        // starts at the track's centre, wherever the knob is.
        for (const float end : {1.0f, 0.0f}) {
            // Ends at the edge of the screen, x = width or x = 0, which lies beyond the track; the
            // value must stop at 1 or 0 all the same.
            DragWith(false, track.center(), {end * width, track.center().y});
            ASSERT_FLOAT_EQ(slider->value(), end) << path;
            const host::Rect knob = slider->handleRect();
            EXPECT_GE(knob.x, track.x) << path << " at " << end;
            EXPECT_LE(knob.xMax(), track.xMax()) << path << " at " << end;
            EXPECT_GE(knob.y, track.y) << path << " at " << end;
            EXPECT_LE(knob.yMax(), track.yMax()) << path << " at " << end;
            // The fill meets the knob's centre; at the minimum there is none to peek out.
            EXPECT_FLOAT_EQ(slider->fillRect().xMax(), end > 0.0f ? knob.center().x : track.x)
                << path << " at " << end;
        }
    }
}

// The window's first frame does not wait for the sounds to be made; they come right after it.
TEST(WindowGameTest, SoundsAreMadeRightAfterTheFirstFrame) {
    // Runs without the fixture and without a window, so it clears the shared input state itself,
    // here and again at the end.
    host::Input::Get().Reset();
    host::SilentAudio audio;
    Options options;
    options.command = Command::Window;
    std::string error;
    {
        // The builder holds the saves the scene plays with: it goes after the scene.
        const SceneBuilder build = GameSceneFor(options);
        host::Scene scene(3);
        ASSERT_TRUE(build(scene, SceneServices{audio, MATCH3_SOURCE_CONTENT, {}}, error)) << error;
        ASSERT_NE(Zarvo::AudioAssistant::main, nullptr);
        // The first step stands for the window's first frame, and the sound must still be missing
        // after it; the second step has to bring it.
        scene.Step(kFrame);
        EXPECT_EQ(Zarvo::AudioAssistant::main->GetSoundByName("ChipCrush"), nullptr);
        scene.Step(kFrame);
        EXPECT_NE(Zarvo::AudioAssistant::main->GetSoundByName("ChipCrush"), nullptr);
        // The node that made the sounds must have left the scene, or it would go on working in
        // later frames.
        EXPECT_EQ(scene.Find("LateSounds"), nullptr) << "done once";
    }
    // The shared state is reset only after the block above has destroyed the scene, in the same
    // order as the harness's Stop.
    Zarvo::Level::ResetRegistry();
    host::Input::Get().Reset();
    host::AppEvents::Get().Reset();
}

// Gives each TEST_P case of the fixture two runs, one with the mouse and one with the finger. A
// new kind of pointer needs a value here and a name in PointerName, which calls everything but the
// mouse "Finger".
INSTANTIATE_TEST_SUITE_P(Pointers, WindowInputTest,
                         ::testing::Values(Pointer::Mouse, Pointer::Finger), PointerName);

}  // namespace
}  // namespace app
