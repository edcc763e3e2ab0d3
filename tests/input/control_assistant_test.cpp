#include "input/control_assistant.hpp"

#include "board/board_fixture.hpp"
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "host/headless_loop.hpp"
#include "host/input.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/time.hpp"
#include "host/ui_button.hpp"
#include "host/ui_canvas.hpp"
#include "host/ui_image.hpp"
#include "host/ui_rect.hpp"
#include "session/session_assistant.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zarvo {
namespace {

using host::InputEvent;
using host::Vector2;
using Kind = InputEvent::Kind;
using Utils::int2;
using Utils::Side;

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
// 5 % of the screen height.
constexpr float kThreshold = 0.05f * kHeight;

struct Request {
    Chip* chip = nullptr;
    Side side = Side::Null;
    bool operator==(const Request&) const = default;
};

// A 3 x 3 board under a camera of 128 pixels per world unit, an interface canvas and the
// control, with the swap requests recorded instead of carried out (unless a test keeps the
// real handler).
class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::Input::Get().Reset();
        host::Input::Get().screenWidth = kWidth;
        host::Input::Get().screenHeight = kHeight;
    }
    void TearDown() override { host::Input::Get().Reset(); }

    // `mobile`: the control reads touches.
    void Make(std::vector<std::string> rows, bool mobile = false, bool recordSwaps = true) {
        host::Input::Get().mobilePlatform = mobile;
        host::Node* camNode = board.scene().CreateNode("BoardCamera");
        camNode->localPosition = {0.0f, 0.0f, -10.0f};
        camera = camNode->AddComponent<host::Camera>();
        camera->orthographicSize = 5.0f;
        host::Node* ui = board.scene().CreateNode("UI");
        canvas = ui->AddComponent<host::UICanvas>();
        control = board.scene().CreateNode("ControlAssistant")->AddComponent<ControlAssistant>();
        control->controlCamera = camera;
        if (recordSwaps) {
            ControlAssistant::swap.RemoveAllListeners();
            ControlAssistant::swap.AddListener([this](Chip* chip, Side side) {
                requests.push_back({chip, side});
            });
        }
        ASSERT_TRUE(board.Build(std::move(rows)));
    }

    // Screen pixels of the centre of cell (x, y).
    Vector2 CellOnScreen(int x, int y) const {
        const Slot* cell = board.SlotAt(x, y);
        return camera->WorldToScreenPoint(cell->node().position());
    }

    // A press at `from`, then one move per entry of `path`, one frame each; the release last.
    void Gesture(Vector2 from, const std::vector<Vector2>& path, bool touch = false) {
        loop.QueueNow(touch ? Kind::TouchBegin : Kind::MouseDown, from);
        loop.Step();
        for (Vector2 p : path) {
            loop.QueueNow(touch ? Kind::TouchMove : Kind::MouseMove, p);
            loop.Step();
        }
        const Vector2 last = path.empty() ? from : path.back();
        loop.QueueNow(touch ? Kind::TouchEnd : Kind::MouseUp, last);
        loop.Step();
    }

    // A drag of `length` pixels from the centre cell, `degrees` clockwise from straight up.
    void DragFromCentre(float degrees, float length = 100.0f) {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        const Vector2 from = CellOnScreen(1, 1);
        Gesture(from, {from + Vector2{std::sin(r), std::cos(r)} * length});
    }

    Chip* Centre() const { return board.ChipAt(1, 1); }

    void Tap(int x, int y, bool touch = false) { Gesture(CellOnScreen(x, y), {}, touch); }
    Slot* Picked() const { return control->selectedSlot.get(); }
    // The cells that show the pick's ring.
    std::vector<Slot*> Ringed() const {
        std::vector<Slot*> cells;
        for (Slot* slot : Slot::all) {
            if (slot->node().FindChild(ControlAssistant::kSelectionSprite)) cells.push_back(slot);
        }
        return cells;
    }

    testing::BoardFixture board{3};
    host::HeadlessLoop loop{board.scene()};
    host::Camera* camera = nullptr;
    host::UICanvas* canvas = nullptr;
    ControlAssistant* control = nullptr;
    std::vector<Request> requests;
};

const std::vector<std::string> kRows = {"R G B", "Y P O", "B R G"};

TEST_F(ControlTest, DragPastFivePercentOfTheScreenHeightRequestsOneSwapAtThatFrame) {
    Make(kRows);
    const Vector2 from = CellOnScreen(1, 1);
    loop.QueueNow(Kind::MouseDown, from);
    loop.Step();
    loop.QueueNow(Kind::MouseMove, from + Vector2{0.0f, 0.04f * kHeight});
    loop.Step();
    EXPECT_TRUE(requests.empty()) << "4 % of the height is not a drag yet";
    EXPECT_EQ(control->pressedSlot.get(), board.SlotAt(1, 1));

    loop.QueueNow(Kind::MouseMove, from + Vector2{0.0f, 0.06f * kHeight});
    loop.Step();
    ASSERT_EQ(requests, (std::vector<Request>{{Centre(), Side::Top}}));
    EXPECT_EQ(control->pressedSlot.get(), nullptr) << "the gesture ends with its request";

    loop.QueueNow(Kind::MouseMove, from + Vector2{0.0f, 0.2f * kHeight});
    loop.Step();
    EXPECT_EQ(requests.size(), 1u) << "dragging on asks for nothing more";

    // Exactly the threshold is still short of it.
    requests.clear();
    Gesture(from, {from + Vector2{kThreshold, 0.0f}});
    EXPECT_TRUE(requests.empty());
}

TEST_F(ControlTest, TheDragDirectionPicksEverySideWithinFortyFiveDegrees) {
    Make(kRows);
    struct Case {
        float degrees;  // clockwise from straight up
        std::vector<Side> sides;
    };
    const std::vector<Case> cases = {
        {0.0f, {Side::Top}},
        {30.0f, {Side::Top}},
        {50.0f, {Side::Right}},
        {90.0f, {Side::Right}},
        {150.0f, {Side::Bottom}},
        {180.0f, {Side::Bottom}},
        {-60.0f, {Side::Left}},
        {-30.0f, {Side::Top}},
        {-135.0f, {Side::Bottom, Side::Left}},
        {45.0f, {Side::Top, Side::Right}},
    };
    for (const Case& c : cases) {
        requests.clear();
        DragFromCentre(c.degrees);
        std::vector<Side> sides;
        for (const Request& r : requests) {
            EXPECT_EQ(r.chip, Centre());
            sides.push_back(r.side);
        }
        EXPECT_EQ(sides, c.sides) << c.degrees << " degrees";
    }
}

TEST_F(ControlTest, ExactDiagonalOnWholePixelsTakesBothSidesInSideOrder) {
    Make(kRows);
    const Vector2 from = CellOnScreen(1, 1);
    Gesture(from, {from + Vector2{80.0f, 80.0f}});
    EXPECT_EQ(requests, (std::vector<Request>{{Centre(), Side::Top}, {Centre(), Side::Right}}));
    requests.clear();
    Gesture(from, {from + Vector2{-80.0f, -80.0f}});
    EXPECT_EQ(requests, (std::vector<Request>{{Centre(), Side::Bottom}, {Centre(), Side::Left}}));
}

TEST_F(ControlTest, PressOverAWidgetOrOnEmptySpaceStartsNoGesture) {
    Make(kRows);
    // A button over the middle of the screen, on top of the centre cell.
    host::Node* buttonNode = canvas->node().CreateChild("Button");
    buttonNode->AddComponent<host::UIRect>()->Place({0.5f, 0.5f}, {100.0f, 100.0f});
    buttonNode->AddComponent<host::UIImage>();
    auto* button = buttonNode->AddComponent<host::UIButton>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ASSERT_EQ(CellOnScreen(1, 1), (Vector2{kWidth / 2.0f, kHeight / 2.0f}));

    DragFromCentre(0.0f, 200.0f);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(control->pressedSlot.get(), nullptr);

    // Nothing under the pointer (far outside the board): no gesture either, and a gesture
    // already under way keeps its cell.
    buttonNode->SetActive(false);
    const Vector2 corner = CellOnScreen(0, 0);
    loop.QueueNow(Kind::MouseDown, corner);
    loop.Step();
    loop.QueueNow(Kind::MouseUp, {5.0f, 5.0f});  // off the cell: no tap, which would end it
    loop.Step();
    ASSERT_EQ(control->pressedSlot.get(), board.SlotAt(0, 0));
    Gesture({5.0f, 5.0f}, {});
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(control->pressedSlot.get(), board.SlotAt(0, 0));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlTest, ReleasingBeforeTheThresholdKeepsTheGestureForTheNextDrag) {
    Make(kRows);
    // Pressed by the cell's left edge and released just over it: no tap, which would end
    // the gesture.
    const Vector2 from = CellOnScreen(2, 2) -
                         Vector2{(CellOnScreen(2, 2).x - CellOnScreen(1, 2).x) / 2.0f - 4.0f, 0.0f};
    Gesture(from, {from + Vector2{-10.0f, 0.0f}});
    ASSERT_EQ(control->pressedSlot.get(), board.SlotAt(2, 2));
    // Holding the button again elsewhere on nothing keeps the old cell; the drag measures from
    // the old press point.
    loop.QueueNow(Kind::MouseDown, {5.0f, 5.0f});
    loop.Step();
    loop.QueueNow(Kind::MouseMove, from + Vector2{-100.0f, 0.0f});
    loop.Step();
    EXPECT_EQ(requests, (std::vector<Request>{{board.ChipAt(2, 2), Side::Left}}));
}

TEST_F(ControlTest, FrozenTimeAndASwitchedOffControlIgnoreEveryGesture) {
    Make(kRows);
    host::Time::SetTimeScale(0.0f);
    DragFromCentre(0.0f);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(control->pressedSlot.get(), nullptr);
    host::Time::SetTimeScale(1.0f);

    control->SetEnabled(false);
    DragFromCentre(90.0f);
    EXPECT_TRUE(requests.empty());
    control->SetEnabled(true);

    DragFromCentre(90.0f);
    EXPECT_EQ(requests, (std::vector<Request>{{Centre(), Side::Right}}));
}

TEST_F(ControlTest, TouchDevicesReadTheFirstFingerAndIgnoreTheMouse) {
    Make(kRows, /*mobile=*/true);
    const Vector2 from = CellOnScreen(1, 1);
    Gesture(from, {from + Vector2{0.0f, -100.0f}});  // a mouse drag: nothing
    EXPECT_TRUE(requests.empty());
    Gesture(from, {from + Vector2{0.0f, -30.0f}, from + Vector2{0.0f, -100.0f}}, /*touch=*/true);
    EXPECT_EQ(requests, (std::vector<Request>{{Centre(), Side::Bottom}}));
}

TEST_F(ControlTest, GetSlotFromTouchNamesTheCellUnderThePointer) {
    Make(kRows);
    host::Input& input = host::Input::Get();
    input.mousePosition = CellOnScreen(2, 0);
    EXPECT_EQ(control->GetSlotFromTouch(), board.SlotAt(2, 0));
    input.mousePosition = {3.0f, 3.0f};
    EXPECT_EQ(control->GetSlotFromTouch(), nullptr);
    EXPECT_FALSE(control->hit);

    control->isMobilePlatform = true;
    input.mousePosition = CellOnScreen(2, 0);
    EXPECT_EQ(control->GetSlotFromTouch(), nullptr) << "no finger down";
    input.touches.push_back({0, host::TouchPhase::Stationary, CellOnScreen(0, 1), {}});
    EXPECT_EQ(control->GetSlotFromTouch(), board.SlotAt(0, 1));
}

TEST_F(ControlTest, ASecondTapOnAPickedChipsNeighbourAsksForTheSwapAnyOtherTapMovesOrDropsIt) {
    Make(kRows);
    struct Case {
        int2 first, second;
        std::vector<Side> sides;  // requested for the first tap's chip
        std::optional<int2> picked;
    };
    const std::vector<Case> cases = {
        {{1, 1}, {1, 2}, {Side::Top}, {}},
        {{1, 1}, {1, 0}, {Side::Bottom}, {}},
        {{1, 1}, {2, 1}, {Side::Right}, {}},
        {{1, 1}, {0, 1}, {Side::Left}, {}},
        {{0, 0}, {0, 0}, {}, {}},
        {{1, 1}, {2, 2}, {}, int2{2, 2}},  // a diagonal is no neighbour
        {{0, 1}, {2, 1}, {}, int2{2, 1}},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.first.x) + "," + std::to_string(c.first.y) +
                                 " then " + std::to_string(c.second.x) + "," +
                                 std::to_string(c.second.y);
        control->ClearSelection();
        requests.clear();
        Chip* first = board.ChipAt(c.first.x, c.first.y);
        Tap(c.first.x, c.first.y);
        ASSERT_EQ(Picked(), board.SlotAt(c.first.x, c.first.y)) << name;
        EXPECT_EQ(control->selectedChip.get(), first) << name;
        EXPECT_EQ(Ringed(), std::vector<Slot*>{Picked()}) << name;
        EXPECT_TRUE(requests.empty()) << name << ": a tap alone swaps nothing";

        Tap(c.second.x, c.second.y);
        std::vector<Side> sides;
        for (const Request& r : requests) {
            EXPECT_EQ(r.chip, first) << name;
            sides.push_back(r.side);
        }
        EXPECT_EQ(sides, c.sides) << name;
        Slot* expected = c.picked ? board.SlotAt(c.picked->x, c.picked->y) : nullptr;
        EXPECT_EQ(Picked(), expected) << name;
        EXPECT_EQ(Ringed(), expected ? std::vector<Slot*>{expected} : std::vector<Slot*>{}) << name;
    }
}

TEST_F(ControlTest, OnlyAPressAndReleaseOnOneChipWithoutADragIsATap) {
    Make(kRows);
    const Vector2 centre = CellOnScreen(1, 1);
    // A wobble well short of the threshold still taps.
    Gesture(centre, {centre + Vector2{6.0f, -4.0f}});
    EXPECT_EQ(Picked(), board.SlotAt(1, 1));

    // A tap ends its gesture: a press off the board and a drag do not take the tapped chip.
    loop.QueueNow(Kind::MouseDown, {5.0f, 5.0f});
    loop.Step();
    loop.QueueNow(Kind::MouseMove, centre + Vector2{0.0f, 100.0f});
    loop.Step();
    loop.QueueNow(Kind::MouseUp, centre + Vector2{0.0f, 100.0f});
    loop.Step();
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(control->pressedSlot.get(), nullptr);

    Tap(1, 1);
    ASSERT_EQ(Picked(), board.SlotAt(1, 1));
    // Released over the next cell (a border crossed short of the threshold): no tap, the
    // pick stays.
    const float half = (CellOnScreen(2, 1).x - centre.x) / 2.0f;
    Gesture(CellOnScreen(0, 0) + Vector2{half - 4.0f, 0.0f},
            {CellOnScreen(0, 0) + Vector2{half + 4.0f, 0.0f}});
    EXPECT_EQ(Picked(), board.SlotAt(1, 1));
    EXPECT_TRUE(requests.empty());

    // A drag, even one from the picked chip, is a drag: its own swap only, and the pick goes.
    DragFromCentre(90.0f);
    EXPECT_EQ(requests, (std::vector<Request>{{Centre(), Side::Right}}));
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_TRUE(Ringed().empty());
    requests.clear();

    // A press that finds no chip drops the pick: off the board, and over a widget.
    Tap(2, 2);
    Gesture({5.0f, 5.0f}, {});
    EXPECT_EQ(Picked(), nullptr);
    Tap(2, 2);
    host::Node* buttonNode = canvas->node().CreateChild("Button");
    buttonNode->AddComponent<host::UIRect>()->Place({0.5f, 0.5f}, {100.0f, 100.0f});
    buttonNode->AddComponent<host::UIImage>();
    buttonNode->AddComponent<host::UIButton>();
    Tap(1, 1);
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_TRUE(requests.empty());
    buttonNode->SetActive(false);

    // Fingers on a touch device tap the same way.
    control->isMobilePlatform = true;
    Tap(0, 2, /*touch=*/true);
    EXPECT_EQ(Picked(), board.SlotAt(0, 2));
    Tap(1, 2, /*touch=*/true);
    EXPECT_EQ(requests, (std::vector<Request>{{board.ChipAt(0, 2), Side::Right}}));
    EXPECT_EQ(Picked(), nullptr);
}

TEST_F(ControlTest, ThePickEndsWhenItsChipLeavesThePlayStopsOrTheControlIsSwitchedOff) {
    Make(kRows);
    struct Case {
        const char* what;
        std::function<void()> end;
        std::function<void()> undo;
    };
    const std::vector<Case> cases = {
        {"the chip is destroyed", [&] { Centre()->DestroyChip(); }, [] {}},
        {"the chip moves to another cell",
         [&] {
             Chip* chip = Centre();
             board.SlotAt(1, 1)->SetChip(nullptr);
             board.SlotAt(2, 2)->SetChip(chip);
         },
         [] {}},
        {"the control is switched off", [&] { control->SetEnabled(false); },
         [&] { control->SetEnabled(true); }},
        {"the play stops", [&] { board.session->isPlaying = false; },
         [&] { board.session->isPlaying = true; }},
        {"the player is locked out", [&] { board.session->iteraction = false; },
         [&] { board.session->iteraction = true; }},
        {"game time freezes and the chip goes",
         [&] {
             host::Time::SetTimeScale(0.0f);
             Centre()->DestroyChip();
         },
         [] { host::Time::SetTimeScale(1.0f); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(board.Build(kRows)) << c.what;
        Tap(1, 1);
        ASSERT_EQ(Picked(), board.SlotAt(1, 1)) << c.what;
        c.end();
        loop.Step();
        EXPECT_EQ(Picked(), nullptr) << c.what;
        EXPECT_TRUE(Ringed().empty()) << c.what;
        c.undo();
    }
    // While the play is stopped a tap picks nothing.
    ASSERT_TRUE(board.Build(kRows));
    board.session->isPlaying = false;
    Tap(1, 1);
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_TRUE(requests.empty());
}

TEST_F(ControlTest, ADragOnTheRealBoardSwapsTheChipsThroughTheSession) {
    // The centre red chip moved up makes the top row red.
    Make({"R G R", "B R Y", "Y P O"}, false, /*recordSwaps=*/false);
    Chip* red = Centre();
    Chip* green = board.ChipAt(1, 2);
    ASSERT_TRUE(red && green);
    DragFromCentre(0.0f);
    loop.Run(60);
    EXPECT_EQ(board.session->swapEvent, 1);
    EXPECT_EQ(board.session->movesCount, LevelProfile::main->limit - 1);
}

}  // namespace
}  // namespace Zarvo
