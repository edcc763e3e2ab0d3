/*
 * Runs the prize wheel from payment to reward. Awake wires the button and icons, OnEnable restores
 * the resting state, and a press starts WheelRoutine, which charges the profile, spins up, waits
 * for the stop press, draws a sector, settles on it and credits its items. Rotation goes through
 * TurnTo, which keeps angle_, the wheel node and the icon positions in step, and Update derives
 * the pointer's pose from angle_. Clockwise motion lowers the angle. The static price and reward
 * text are what labels elsewhere display.
 */
#include "wheel/spin_wheel.hpp"

#include "grid/project_parameters.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/random.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_rect.hpp"
#include "localization/localization_assistant.hpp"
#include "profile/profile_assistant.hpp"
#include "store/zarvo_store_assistant.hpp"
#include "ui/item_counter.hpp"
#include "ui/ui_assistant.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zarvo {

std::int32_t SpinWheel::_spinCost = 0;
std::string SpinWheel::lastReward;

namespace {

// 360 degrees shared by 8 sectors; the loops over icons and the size check in WheelRoutine rely on
// the same 8.
constexpr float kSector = 45.0f;
constexpr float kTopSpeed = 200.0f;
// Degrees per second squared: from rest, top speed takes 200 / 90, about 2.2 s.
constexpr float kAcceleration = 90.0f;
/// Icons sit this far out from the hub, as a share of the wheel's half width.
constexpr float kIconRadius = 0.62f;
constexpr const char* kHide = "SWButtonHide";
constexpr const char* kShow = "SWButtonShow";

host::DateTime Now() {
    return ProfileAssistant::main ? ProfileAssistant::main->clock().LocalNow()
                                  : host::DateTime::MinValue();
}

int RewardHour() {
    return ProjectParameters::main ? ProjectParameters::main->dailyreward_hour : 10;
}

// Returns the goal itself once it is within one step, so it does not overshoot. The settling loop
// depends on this, because it compares floats for exact equality. The step must not be negative.
float MoveTowards(float from, float to, float step) {
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// The button's hide or show clip, played on its own node when it has one.
host::Animation* Clips(host::UIButton* button) {
    return button ? button->node().GetComponent<host::Animation>() : nullptr;
}

void Play(host::UIButton* button, const char* clip) {
    if (host::Animation* anim = Clips(button); anim && anim->HasClip(clip)) anim->Play(clip);
}

// The hide clip shrinks the button, so the scale is put back to one; otherwise the button would
// come back small at its next showing.
void SetShown(host::UIButton* button, bool shown) {
    if (!button) return;
    button->node().SetActive(shown);
    button->node().localScale = host::Vector3::one();
}

}  // namespace

// The empty list is static so that a reference can be returned in both cases. WheelRoutine keeps
// that reference across many frames, so the list must not be replaced during a spin.
const std::vector<SpinWheelReward>& SpinWheel::Rewards() const {
    static const std::vector<SpinWheelReward> none;
    return ProjectParameters::main ? ProjectParameters::main->spinWheelRewards : none;
}

void SpinWheel::Awake() {
    host::Weak<SpinWheel> self(this);
    if (host::UIButton* button = spinButton.get()) {
        button->onClick += [self] {
            if (SpinWheel* w = self.get()) w->Spin();
        };
    }
    // Update sets the clip's time by hand, so it must not advance by itself.
    if (host::Animation* anim = cursor.get()) anim->speed = 0.0f;
    // Copied once, so spinCost has to be set before the component wakes for labels to show the
    // right price.
    _spinCost = spinCost;
    if (host::Node* turning = wheel.get()) {
        const auto& rewards = Rewards();
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            host::Node* icon = turning->FindChild("Icon" + std::to_string(i));
            if (auto* image = icon ? icon->GetComponent<host::UIImage>() : nullptr)
                image->sprite = rewards[i].icon;
        }
    }
}

void SpinWheel::OnEnable() {
    // A spin cut off by deactivation may have left the spin button hidden and the locker on; its
    // routine is stopped before both are reset.
    StopAllRoutines();
    TurnTo(kSector * static_cast<float>(scene().random().Range(0, 8)));
    SetShown(spinButton.get(), true);
    SetShown(stopButton.get(), false);
    if (host::Node* l = locker.get()) l->SetActive(false);
    UpdateCounters();
}

void SpinWheel::Update() {
    host::Animation* anim = cursor.get();
    if (!anim || cursorClipName.empty() || !anim->HasClip(cursorClipName)) return;
    if (!anim->IsPlaying(cursorClipName)) anim->Play(cursorClipName);
    // The double fmod brings negative angles into 0 to 45. At -10 degrees it gives 35, and the
    // clip stands at 1 - 35/45, about 0.22; clockwise turning therefore plays it forwards.
    const float within = std::fmod(std::fmod(angle_, kSector) + kSector, kSector);
    anim->SetNormalizedTime(cursorClipName, 1.0f - within / kSector);
}

// The comparison is strict: at the exact due moment the spin is not free yet. Without a profile it
// is not due either.
bool SpinWheel::FreeSpinDue() const {
    const UserProfile* profile = ProfileAssistant::CurrentProfile();
    return profile && profile->daily_raward < Now();
}

void SpinWheel::UpdateCounters() {
    for (const auto& counter : {freeCounter, spinCounter, seedCounter}) {
        if (host::Node* n = counter.get()) n->SetActive(false);
    }
    if (host::UIButton* button = spinButton.get()) button->node().SetActive(true);
    const UserProfile* profile = ProfileAssistant::CurrentProfile();
    // The same order of preference as the payment in WheelRoutine; the two must agree, or the
    // price shown would differ from the one charged.
    host::Node* shown = FreeSpinDue()                         ? freeCounter.get()
                        : profile && profile->Get("spin") > 0 ? spinCounter.get()
                                                              : seedCounter.get();
    if (shown) shown->SetActive(true);
}

void SpinWheel::Spin() {
    StartRoutine(WheelRoutine());
}

// With weights 6, 0 and 3 the total is 9. Rolls 0 to 5 pick sector 0 and rolls 6 to 8 pick sector
// 2; the running sum does not grow at sector 1, so it cannot win. Sums are 64-bit, and a total too
// large for the 32-bit roll returns -1 as well.
int SpinWheel::ChooseSector(const std::vector<SpinWheelReward>& rewards, host::Random& random) {
    std::int64_t total = 0;
    for (const SpinWheelReward& r : rewards)
        total += std::max(0, r.probability);
    if (total <= 0 || total > INT32_MAX) return -1;
    const std::int32_t roll = random.Range(0, static_cast<std::int32_t>(total));
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        sum += std::max(0, rewards[i].probability);
        if (sum > roll) return static_cast<int>(i);
    }
    return -1;
}

host::DateTime SpinWheel::NextFreeSpin(host::DateTime now, int hour) {
    host::CivilTime today = now.ToCivil();
    today.hour = std::clamp(hour, 0, 23);
    today.minute = 0;
    today.second = 0;
    const host::DateTime at = host::DateTime::FromCivil(today);
    // With hour 10, a spin at 09:30 makes the next one free at 10:00 today, while one at exactly
    // 10:00 moves it to tomorrow.
    return at > now ? at : at.AddSeconds(86400.0);
}

std::string SpinWheel::RewardText(const SpinWheelReward& reward) {
    std::string text;
    for (const std::string& entry : reward.items) {
        const std::size_t colon = entry.find(':');
        const std::string id = entry.substr(0, colon);
        // An entry without a colon counts as 0 and shows its bare name, as does a count of 1.
        const int count = colon == std::string::npos ? 0 : std::atoi(entry.c_str() + colon + 1);
        std::string label = LocalizationAssistant::main
                                ? (*LocalizationAssistant::main)["item_" + id + "_name"]
                                : id;
        if (count >= 2) label += " (x" + std::to_string(count) + ")";
        text += (text.empty() ? "" : ", ") + label;
    }
    return text;
}

void SpinWheel::TurnTo(float angle) {
    angle_ = angle;
    if (host::Node* turning = wheel.get()) turning->localRotation = angle;
    PlaceIcons();
}

void SpinWheel::PlaceIcons() {
    host::Node* turning = wheel.get();
    if (!turning) return;
    auto* rect = turning->GetComponent<host::UIRect>();
    // A wheel 560 wide puts the icons 280 * 0.62 = 173.6 from the hub; without a rect they gather
    // at the hub.
    const float radius = rect ? (rect->offsetMax.x - rect->offsetMin.x) * 0.5f * kIconRadius : 0.0f;
    for (int i = 0; i < 8; ++i) {
        host::Node* icon = turning->FindChild("Icon" + std::to_string(i));
        if (!icon) continue;
        // Sector i is centred i sectors clockwise from the top at angle 0; the node's own
        // rotation turns its picture, and the layout its place.
        const float radians =
            (90.0f - static_cast<float>(i) * kSector + angle_) * std::numbers::pi_v<float> / 180.0f;
        icon->localPosition = {radius * std::cos(radians), radius * std::sin(radians), 0.0f};
    }
}

host::Routine SpinWheel::WheelRoutine() {
    UserProfile* profile = ProfileAssistant::CurrentProfile();
    const std::vector<SpinWheelReward>& rewards = Rewards();
    // Checked before any payment, so a wheel without exactly 8 rewards costs nothing.
    if (!profile || rewards.size() != 8) co_return;
    // 1. Payment.
    if (FreeSpinDue()) {
        profile->daily_raward = NextFreeSpin(Now(), RewardHour());
    } else if (profile->Get("spin") > 0) {
        profile->Add("spin", -1);
        ItemCounter::RefreshAll();
    } else if (profile->Get("seed") < spinCost) {
        if (UIAssistant::main) UIAssistant::main->ShowPage("Store");
        co_return;
    } else {
        profile->Add("seed", -spinCost);
        ItemCounter::RefreshAll();
    }
    // 2. Saved at once: the payment is made.
    ProfileAssistant::main->SaveUserInventory();
    UpdateCounters();
    if (host::Node* l = locker.get()) l->SetActive(true);
    Play(spinButton.get(), kHide);
    // The animation is looked up again each frame, as the button may disappear during the wait.
    while (host::Animation* anim = Clips(spinButton.get())) {
        if (!anim->IsPlaying(kHide)) break;
        co_await host::NextFrame();
    }
    SetShown(spinButton.get(), false);
    speed = 0.0f;
    // 3. Up to full speed, clockwise.
    while (speed < kTopSpeed) {
        const float dt = host::Time::deltaTime();
        speed = MoveTowards(speed, kTopSpeed, kAcceleration * dt);
        TurnTo(std::fmod(angle_ - speed * dt, 360.0f));
        co_await host::NextFrame();
    }
    // 4. Only now can it be stopped.
    stop_ = false;
    host::UIButton* stop = stopButton.get();
    if (stop) {
        SetShown(stop, true);
        // Drops the handler of an earlier spin, so handlers do not pile up.
        stop->onClick.RemoveAllListeners();
        host::Weak<SpinWheel> self(this);
        stop->onClick += [self] {
            if (SpinWheel* w = self.get()) w->stop_ = true;
        };
        Play(stop, kShow);
    }
    // 5. Round and round until the press.
    while (!stop_) {
        TurnTo(std::fmod(angle_ - speed * host::Time::deltaTime(), 360.0f));
        co_await host::NextFrame();
    }
    // 6. The sector is drawn now, before the wheel slows.
    if ((stop = stopButton.get())) {
        stop->onClick.RemoveAllListeners();
        Play(stop, kHide);
    }
    // If no sector can be drawn, the -1 becomes sector 0, keeping the index into rewards valid.
    target = std::max(0, ChooseSector(rewards, scene().random()));
    // 7. Four more turns clockwise onto it, with a last twist short of it or past it.
    target_angle = static_cast<float>(target) * kSector - 360.0f - 1080.0f;
    // At +12.5 the wheel first halts short of the centre but inside the sector, whose half width
    // is 22.5. At -32.5 it runs into the next sector and then swings back.
    intrigue = scene().random().Value() > 0.5f ? 12.5f : -32.5f;
    // The approach starts from the wheel's angle within one turn (0 to 360), so it goes on
    // clockwise for four turns and more.
    current_angle = std::fmod(std::fmod(angle_, 360.0f) + 360.0f, 360.0f);
    TurnTo(current_angle);
    // 8. Settle.
    while (intrigue != 0.0f || current_angle != target_angle) {
        const float dt = host::Time::deltaTime();
        // Speed follows the distance left: 300 degrees allows 102 per second, and from 594 up the
        // cap of 200 holds. The added 2 keeps the wheel moving to the very end.
        const float desired =
            std::min(std::abs(current_angle - intrigue - target_angle) / 3.0f + 2.0f, kTopSpeed);
        speed = MoveTowards(speed, desired, 2.0f * dt * (std::abs(speed) + 5.0f));
        current_angle = MoveTowards(current_angle, target_angle + intrigue, speed * dt);
        TurnTo(current_angle);
        if (current_angle == target_angle + intrigue) intrigue = 0.0f;
        co_await host::NextFrame();
    }
    // 9. The reward.
    SetShown(stopButton.get(), false);
    if (host::Node* l = locker.get()) l->SetActive(false);
    const SpinWheelReward& reward = rewards[static_cast<std::size_t>(target)];
    if (host::UIImage* icon = rewardIcon.get()) icon->sprite = reward.icon;
    for (const std::string& entry : reward.items) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        profile->Add(entry.substr(0, colon), std::atoi(entry.c_str() + colon + 1));
    }
    // Set before the refresh and the page below, whose labels read it as they render.
    lastReward = RewardText(reward);
    // 10.
    ProfileAssistant::main->SaveUserInventory();
    UpdateCounters();
    ItemCounter::RefreshAll();
    if (UIAssistant::main) UIAssistant::main->ShowPage("SpinWheelReward");
}

}  // namespace Zarvo
