#include "pages/first_play_guide.hpp"

#include "board/slot.hpp"
#include "grid/level_profile.hpp"
#include "host/input.hpp"
#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/time.hpp"
#include "host/ui_image.hpp"
#include "host/ui_rect.hpp"
#include "pages/level_texts.hpp"
#include "profile/profile_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/cpanel.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/ui_kit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zarvo {

namespace {

// Seconds of real time of the goal card's pop in and out.
constexpr double kFade = 0.25;
// The hand's box, in cells.
constexpr float kHandCells = 1.7f;

bool PlayingLevelOne() {
    const SessionAssistant* session = SessionAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    return session && session->isPlaying && level && level->level == 1;
}

bool Moved() {
    return SessionAssistant::main && SessionAssistant::main->swapEvent > 0;
}

// The board's page is up and settled: the guide may show over it. Pause, a booster's pick,
// the target banner and every panel clip hide it.
bool BoardPageShown() {
    if (!PlayingLevelOne() || SessionAssistant::main->reachedTheTarget) return false;
    const UIAssistant* ui = UIAssistant::main;
    return ui && ui->currentPage == "Field" && CPanel::uiAnimation <= 0 && GameCamera::main &&
           GameCamera::main->playing;
}

// The camera's slide has ended: cells stay where they are drawn.
bool BoardInFrame() {
    const GameCamera* camera = GameCamera::main;
    return camera && camera->playing && GameCamera::cam &&
           (camera->node().localPosition - camera->targetPosition).sqrMagnitude() < 1e-4f;
}

// A press began this frame, anywhere: it sends the goal card away, and still reaches the
// board or the button under it.
bool Pressed() {
    const host::Input& input = host::Input::Get();
    return input.mouseDown ||
           std::any_of(input.touches.begin(), input.touches.end(), [](const host::Touch& touch) {
               return touch.phase == host::TouchPhase::Began;
           });
}

float Delta() {
    return host::Time::unscaledDeltaTime();
}

float Smooth(double t) {
    const double x = std::clamp(t, 0.0, 1.0);
    return static_cast<float>(x * x * (3.0 - 2.0 * x));
}

// The card pops in: a little small and clear at first, full size and opaque after kFade.
void PoseGoal(host::Node& goal, double shown) {
    const float k = Smooth(shown / kFade);
    const float scale = 0.9f + 0.1f * k;
    goal.localScale = {scale, scale, 1.0f};
    goal.tint = {1.0f, 1.0f, 1.0f, k};
}

}  // namespace

void FirstPlayGuide::Start() {
    HideAll();
    StartRoutine(Guide());
}

bool FirstPlayGuide::Learned() {
    ProfileAssistant* profiles = ProfileAssistant::main;
    if (!profiles) return true;
    const host::KeyValueStore& store = profiles->store();
    return store.GetInt(ProfileAssistant::kFirstMoveKey) == 1 ||
           store.GetInt(ProfileAssistant::kFirstPassKey) == 1;
}

std::optional<FirstPlayGuide::Swipe> FirstPlayGuide::PickSwipe(SessionAssistant& session) {
    if (!session.CanIWait() || session.swaping || !BoardInFrame()) return std::nullopt;
    const std::vector<SessionAssistant::Move> moves = session.FindMoves();
    if (moves.empty()) return std::nullopt;
    // The first of the best, so the hand keeps showing one move rather than hopping.
    const auto best =
        std::max_element(moves.begin(), moves.end(),
                         [](const auto& a, const auto& b) { return a.potencial < b.potencial; });
    return Swipe{best->from, best->to};
}

bool FirstPlayGuide::PoseHand(const Swipe& swipe, double t) {
    host::UIImage* image = hand.get();
    const Slot* from = Slot::GetSlot(swipe.from);
    const Slot* to = Slot::GetSlot(swipe.to);
    if (!image || !from || !to || !GameCamera::cam) return false;
    host::Node& node = image->node();
    const host::UIRect* area = node.parent()->GetComponent<host::UIRect>();
    const float pixels = area && area->pixelScale > 0.0f ? area->pixelScale : 1.0f;
    const host::Vector2 origin =
        area ? host::Vector2{area->screenRect.x, area->screenRect.y} : host::Vector2{};
    const host::Vector2 a = GameCamera::cam->WorldToScreenPoint(from->node().position());
    const host::Vector2 b = GameCamera::cam->WorldToScreenPoint(to->node().position());

    // Comes in, presses, drags one cell, lifts and goes; then a breath before the next.
    constexpr double kIn = 0.3, kPress = 0.45, kDrag = 1.15, kLift = 1.35, kOut = 1.65;
    if (t >= kOut) {
        node.SetActive(false);
        return true;
    }
    float alpha = 1.0f;
    float scale = 0.88f;
    float along = 0.0f;
    if (t < kIn) {
        alpha = Smooth(t / kIn);
        scale = 1.15f - 0.15f * alpha;
    } else if (t < kPress) {
        scale = 1.0f - 0.12f * Smooth((t - kIn) / (kPress - kIn));
    } else if (t < kDrag) {
        along = Smooth((t - kPress) / (kDrag - kPress));
    } else {
        along = 1.0f;
        scale = 0.88f + 0.12f * Smooth((t - kDrag) / (kLift - kDrag));
        alpha = 1.0f - Smooth((t - kLift) / (kOut - kLift));
    }
    const host::Vector2 at = a + (b - a) * along;
    const float side = (b - a).magnitude() / pixels * kHandCells;
    if (auto* rect = node.GetComponent<host::UIRect>())
        rect->Place({0.0f, 0.0f}, {side, side}, {}, FirstPlayGuide::kFingertip);
    node.localPosition = {(at.x - origin.x) / pixels, (at.y - origin.y) / pixels, 0.0f};
    node.localScale = {scale, scale, 1.0f};
    node.tint = {1.0f, 1.0f, 1.0f, alpha};
    node.SetActive(true);
    return true;
}

void FirstPlayGuide::HideAll() {
    if (host::Node* card = goal.get()) card->SetActive(false);
    if (host::UIImage* image = hand.get()) image->node().SetActive(false);
}

host::Routine FirstPlayGuide::Guide() {
    // One pass per play of level 1, until a play in which the player moves.
    for (;;) {
        HideAll();
        while (!PlayingLevelOne())
            co_await host::NextFrame();
        if (Learned()) co_return;

        // 1. The goal, until it has been up long enough or a press sends it away.
        double shown = 0.0;
        while (!Moved() && PlayingLevelOne() && shown < kGoalSeconds) {
            host::Node* card = goal.get();
            // Over the board once it has arrived, so the two are seen together.
            const bool up = BoardPageShown() && BoardInFrame();
            if (card) card->SetActive(up);
            if (up) {
                if (Pressed()) break;
                if (card) PoseGoal(*card, shown);
                shown += Delta();
            }
            co_await host::NextFrame();
        }
        for (double left = std::min(shown, kFade); left > 0.0 && BoardPageShown();
             left -= Delta()) {
            if (host::Node* card = goal.get()) PoseGoal(*card, left);
            co_await host::NextFrame();
        }
        HideAll();

        // 2. The hand swipes the best move until the player makes one.
        std::optional<Swipe> swipe;
        double t = 0.0;
        while (!Moved() && PlayingLevelOne()) {
            if (!swipe && BoardPageShown()) {
                swipe = PickSwipe(*SessionAssistant::main);
                t = 0.0;
            }
            // Frozen while hidden: the swipe goes on where it was once the board is back.
            if (!swipe || !BoardPageShown() || !PoseHand(*swipe, t)) {
                if (host::UIImage* image = hand.get()) image->node().SetActive(false);
                if (swipe && BoardPageShown()) swipe.reset();
            } else {
                t += Delta();
                if (t >= kSwipeSeconds) swipe.reset();
            }
            co_await host::NextFrame();
        }
        HideAll();
        if (Moved()) {
            if (ProfileAssistant* profiles = ProfileAssistant::main) {
                profiles->store().SetInt(ProfileAssistant::kFirstMoveKey, 1);
                profiles->store().Commit();
            }
            co_return;
        }
        // Left without a move: the next play of level 1 shows it all again.
    }
}

void BuildFirstPlayGuide(host::Node& layer) {
    auto* guide = layer.AddComponent<FirstPlayGuide>();

    host::UIRect* card =
        ui::AddPlaced(layer, "Goal", {0.5f, 0.5f}, {620.0f, 360.0f}, {0.0f, 40.0f});
    host::UIImage* back = ui::AddPanelBack(card->node());
    back->sprite = "card";
    back->raycastTarget = false;  // the first swipe may start on the card
    ui::FitOneLine(*ui::AddPhrase(card->node(), "Title", "guide_goal_title", {0.5f, 1.0f},
                                  {560.0f, 70.0f}, {0.0f, -55.0f}, 52.0f, true, ui::kGold)
                        ->label);
    LevelTexts::AddGoal(card->node(), -100.0f, ui::kCream);
    ui::AddPhrase(card->node(), "How", "guide_how", {0.5f, 0.0f}, {560.0f, 90.0f}, {0.0f, 70.0f},
                  34.0f, false, ui::kSoft);
    guide->goal = &card->node();

    guide->hand = ui::AddImage(layer, "Hand", "tutorial_hand", {0.0f, 0.0f}, {100.0f, 100.0f});
    guide->HideAll();
}

}  // namespace Zarvo
