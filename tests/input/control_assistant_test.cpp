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
#include <numbers>
#include <utility>
#include <vector>

namespace Zarvo {
namespace {

using host::InputEvent;
using host::Vector2;
using Kind = InputEvent::Kind;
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
    loop.QueueNow(Kind::MouseUp, corner);
    loop.Step();
    ASSERT_EQ(control->pressedSlot.get(), board.SlotAt(0, 0));
    Gesture({5.0f, 5.0f}, {});
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(control->pressedSlot.get(), board.SlotAt(0, 0));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlTest, ReleasingBeforeTheThresholdKeepsTheGestureForTheNextDrag) {
    Make(kRows);
    const Vector2 from = CellOnScreen(2, 2);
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
