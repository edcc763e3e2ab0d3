/*
 * Carries one piece through its life on the board: waking, moving to the centre of its cell,
 * landing, and being destroyed or hidden. Awake starts ChipPhysics, a per-frame loop that hands a
 * moving chip to PushStep while impulse is non-zero and to FallStep otherwise. The local position
 * is the distance still to travel, so a non-zero one sets the chip falling. SetBusy and SetGravity
 * keep the static lists shared by all chips in step with each chip's own flags. DestroyChip and
 * HideChip both test and set destroying, so whichever starts first shuts out the other.
 */
#include "chips/chip.hpp"

#include "board/slot.hpp"
#include "board/slot_gravity.hpp"
#include "chips/i_block.hpp"
#include "chips/jam.hpp"
#include "chips/score_bubble.hpp"
#include "grid/project_parameters.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/time.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <cmath>

namespace Zarvo {

std::vector<Chip*> Chip::busyList;
std::vector<Chip*> Chip::gravityBlockers;

namespace {

// Compared with squared lengths, so it stands for a distance of 0.00001 units.
constexpr float kZero = 1e-10f;

bool IsZero(host::Vector3 v) {
    return v.sqrMagnitude() < kZero;
}

struct Tuning {
    float acceleration = 20.0f;
    float maxVelocity = 17.0f;
    float slotOffset = 0.7f;
};

// Read afresh on every step, so changed parameters reach chips already in motion; the defaults
// serve while there is no ProjectParameters.
Tuning CurrentTuning() {
    Tuning t;
    if (const ProjectParameters* p = ProjectParameters::main) {
        t.acceleration = p->chip_acceleration;
        t.maxVelocity = p->chip_max_velocity;
        t.slotOffset = p->slot_offset;
    }
    return t;
}

// The sign that leads back to zero: an offset of 0.7 gives -1, an offset of -0.7 gives 1.
float Towards(float offset) {
    return offset < 0.0f ? 1.0f : (offset > 0.0f ? -1.0f : 0.0f);
}

}  // namespace

// Ids outside the table still get a name: -1 gives "Red" and 10 gives "Orange".
std::string_view Chip::ColorName(std::int32_t id) {
    return chipTypes[static_cast<std::size_t>(std::clamp(id, 0, 5))];
}

void Chip::SetBusy(bool value) {
    // Leaving early on an unchanged value keeps a chip from entering the list twice.
    if (_busy == value) return;
    _busy = value;
    if (value) {
        busyList.push_back(this);
    } else {
        std::erase(busyList, this);
    }
}

void Chip::SetGravity(bool value) {
    if (_gravity == value) return;
    _gravity = value;
    if (value) {
        std::erase(gravityBlockers, this);
    } else {
        gravityBlockers.push_back(this);
    }
}

void Chip::Awake() {
    // Must precede Play, which ignores names not yet in clips.
    AnimationInitialize();
    logic = node().GetComponent<IChipLogic>();
    if (logic) chipType = logic->GetChipType();
    Play("Awake");
    StartRoutine(ChipPhysics());
}

void Chip::OnDestroy() {
    // The static lists hold raw pointers, so the chip has to leave both before its memory goes.
    SetBusy(false);
    SetGravity(true);
    ParentRemove();
}

void Chip::AnimationInitialize() {
    anim = node().GetComponent<host::Animation>();
    for (const Clip& entry : clips_serialized) {
        // The first entry of a name wins; later duplicates and entries without a clip are skipped.
        if (entry.clip && !clips.contains(entry.name)) clips.emplace(entry.name, *entry.clip);
    }
    if (!anim) return;
    for (auto& [name, clip] : clips) {
        clip.name = name;
        anim->AddClip(clip);
    }
}

std::vector<std::string> Chip::GetClipNames() const {
    return {"Flashing", "Awake"};
}

host::Routine Chip::ChipPhysics() {
    for (;;) {
        co_await host::NextFrame();
        const float dt = host::Time::deltaTime();
        // Speed kept from the last landing fades at rest, by 6% a frame at 0.02 s; the cap at 1
        // stops a long frame from turning it negative.
        if (velocity > 0.0f) velocity -= velocity * std::min(3.0f * dt, 1.0f);
        const SessionAssistant* session = SessionAssistant::main;
        if (!session || !session->isPlaying || _busy || destroying) continue;
        if (!slot) {
            if (!destroying) DestroyChip();
            co_return;
        }
        // Moving: busy at every frame boundary until it rests again.
        for (;;) {
            if (IsZero(node().localPosition) && IsZero(impulse)) break;
            SetBusy(true);
            if (destroying) break;
            const float step = host::Time::deltaTime();
            // When PushStep ends the push away from the centre, the next pass of the outer loop
            // closes the remaining offset with FallStep.
            if (IsZero(impulse) ? FallStep(step) : PushStep(step)) break;
            co_await host::NextFrame();
            SetBusy(false);
        }
    }
}

bool Chip::PushStep(float dt) {
    const Tuning tuning = CurrentTuning();
    if (Slot* cell = slot.get(); cell && node().localPosition.magnitude() < tuning.slotOffset) {
        // A pushed chip near its centre may already go on falling.
        if (cell->slotGravity) cell->slotGravity->GravityReaction();
    }
    // Caps the push at 4 units per second without changing its direction.
    if (const float length = impulse.magnitude(); length > 4.0f) impulse = impulse / length * 4.0f;
    node().SetPosition(node().position() + impulse * dt);
    node().SetPosition(node().position() - node().localPosition * dt);
    impulse -= impulse * dt;
    // The offset pulls the impulse back towards the centre, while the damping below makes the
    // swing die out. The damping factor stops at zero, so a long frame cannot reverse the push.
    impulse -= 3.0f * node().localPosition;
    impulse *= std::max(1.0f - 6.0f * dt, 0.0f);
    if (impulse.magnitude() < 2.0f * dt) {
        impulse = host::Vector3::zero();
        SetBusy(false);
        return true;
    }
    return false;
}

bool Chip::FallStep(float dt) {
    const Tuning tuning = CurrentTuning();
    velocity = std::min(velocity + tuning.acceleration * dt, tuning.maxVelocity);
    lastPosition = node().position();
    host::Vector3 local = node().localPosition;
    // The distance this step can cover. An axis nearer than this is set to zero, so the chip lands
    // exactly instead of overshooting: at 5 units per second and 0.02 s, an offset of 0.08 is
    // within the reach of 0.1.
    const float reach = velocity * dt;
    if (std::abs(local.x) < reach) local = {0.0f, local.y, 0.0f};
    if (std::abs(local.y) < reach) local = {local.x, 0.0f, 0.0f};
    node().localPosition = local;
    if (local.magnitude() < 2.0f * dt) {
        if (Slot* cell = slot.get(); cell && cell->slotGravity)
            cell->slotGravity->GravityReaction();
        // GravityReaction may have bound the chip to another cell, so the local position is read
        // again; still zero means it has landed here.
        if (IsZero(node().localPosition)) {
            SetBusy(false);
            if (SessionAssistant::main) movementID = SessionAssistant::main->GetMovementID();
            // Half the speed survives, so a chip that soon falls again does not start from rest.
            velocity *= 0.5f;
            OnHit();
            return true;
        }
        // Handed on to the next cell: go on from where it was, without a jump.
        node().SetPosition(lastPosition);
    }
    local = node().localPosition;
    host::Vector3 direction{Towards(local.x), Towards(local.y), 0.0f};
    const float length = direction.magnitude();
    // Normalised so that a diagonal fall is no faster than a straight one. With an offset of (0,
    // 0.7), speed 5 and 0.02 s, the chip moves down 0.1 to 0.6.
    direction = length > 0.00001f ? direction / length : host::Vector3::zero();
    node().localPosition = local + direction * velocity * dt;
    return false;
}

bool Chip::RestsOn(const Slot& cell) const {
    // Bound under the cell with no offset, the chip is exactly on its centre: the common
    // case on a resting board, answered without walking the transforms.
    if (node().parent() == &cell.node() && node().localPosition.sqrMagnitude() == 0.0f) return true;
    return (node().position() - cell.node().position()).sqrMagnitude() < kZero;
}

bool Chip::IsMatcheble() const {
    if (!logic || !logic->IsMatchable() || id == uncoloredId || destroying) return false;
    // With nothing moving on the board, the position and neighbour tests are not needed.
    if (busyList.empty()) return true;
    const Slot* cell = slot.get();
    if (!cell) return false;
    if (!RestsOn(*cell)) return false;
    for (Utils::Side side : Utils::Utils::straightSides) {
        const Slot* near = (*cell)[side];
        // A chip is about to fall in next to it.
        if (near && !near->block && !near->GetShadow() && !near->chip()) return false;
    }
    return true;
}

std::int32_t Chip::GetPotencial(std::int32_t) const {
    return logic ? logic->GetPotencial() : 0;
}

std::vector<Chip*>& Chip::GetDangeredChips(std::vector<Chip*>& stack) {
    if (std::find(stack.begin(), stack.end(), this) != stack.end() || !logic) return stack;
    return logic->GetDangeredChips(stack);
}

void Chip::DestroyChip() {
    if (!destroyable || destroying) return;
    if (Slot* cell = slot.get()) {
        if (IBlock* block = cell->block.get()) {
            // The chip survives this call with destroying still false, so a later call can destroy
            // it once the block is gone.
            block->BlockCrush(false);
            return;
        }
    }
    // Set before the routine starts, so repeated calls cannot run the death sequence twice.
    destroying = true;
    StartRoutine(DestroyChipRoutine());
}

host::Routine Chip::DestroyChipRoutine() {
    // The jam is settled while the chip is still bound to its cell; a kind set beforehand takes
    // precedence over the cell's.
    if (jamType.empty()) jamType = Jam::GetType(slot.get());
    Jam::JamIt(slot.get(), jamType);
    if (logic) co_await logic->Destroying();
    // Reset during the death sequence clears the flag and so keeps the chip alive.
    if (!destroying) co_return;
    // The colour test also guards the index: -1 and 10 lie outside the six colours.
    if (IsColored() && SessionAssistant::main)
        SessionAssistant::main->countOfEachTargetCount[static_cast<std::size_t>(id)] -= 1;
    node().Destroy();
}

void Chip::HideChip(bool) {
    if (destroying) return;
    // Set before the cell is released, because ChipPhysics would otherwise destroy a chip it finds
    // without a slot.
    destroying = true;
    // The cell is free at once, while the picture is still shrinking.
    ParentRemove();
    StartRoutine(HidingRoutine());
}

void Chip::Minimize() {
    StartRoutine(MinimizingRoutine());
}

host::Routine Chip::HidingRoutine() {
    co_await MinimizingRoutine();
    node().Destroy();
}

host::Routine Chip::MinimizingRoutine() {
    do {
        node().localScale = host::MoveTowards(node().localScale, host::Vector3::zero(),
                                              6.0f * host::Time::deltaTime());
        co_await host::NextFrame();
    } while (node().localScale.x != 0.0f);
}

// Clears both ends of the link; a second call, as when OnDestroy follows HideChip, finds no slot
// and does nothing.
void Chip::ParentRemove() {
    if (Slot* cell = slot.get()) cell->SetChip(nullptr);
    slot = nullptr;
}

void Chip::SetScore(float s) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const auto points = static_cast<std::int32_t>(
        std::nearbyint(static_cast<double>(SessionAssistant::scoreC) * static_cast<double>(s)));
    if (SessionAssistant::main) SessionAssistant::main->score += points;
    ScoreBubble::Bubbling(points, node().position(), id);
}

void Chip::OnHit() {
    Play("Hit");
    AudioAssistant::Shot("ChipHit");
}

void Chip::Flashing(std::int32_t eventCount) {
    StartRoutine(FlashingUntil(eventCount));
}

host::Routine Chip::FlashingUntil(std::int32_t eventCount) {
    Play("Flashing");
    while (SessionAssistant::main && SessionAssistant::main->eventCount == eventCount)
        co_await host::NextFrame();
    Complete("Flashing");
}

void Chip::Swap(Chip* chip, Utils::Side side) {
    Slot* cell = chip ? chip->slot.get() : nullptr;
    Slot* near = cell ? (*cell)[side] : nullptr;
    if (!near || !SessionAssistant::main) return;
    // The neighbouring cell may be empty, in which case the session receives a null chip.
    SessionAssistant::main->SwapByPlayer(chip, near->chip(), false, false);
}

// Leaves velocity, the cell binding and the busy and gravity flags as they are.
void Chip::Reset() {
    node().localScale = host::Vector3::one();
    movementID = 0;
    impulse = host::Vector3::zero();
    destroying = false;
    node().localRotation = 0.0f;
}

void Chip::Play(std::string_view name) {
    if (anim && clips.contains(name)) anim->Play(name);
}

void Chip::Stop(std::string_view name) {
    if (anim && clips.contains(name)) anim->Stop(name);
}

bool Chip::IsPlaying(std::string_view name) const {
    return anim && clips.contains(name) && anim->IsPlaying(name);
}

bool Chip::IsPlaying() const {
    return anim && anim->IsPlaying();
}

void Chip::Complete(std::string_view name) {
    // The routine outlives this call, so it gets its own copy of the name rather than a view.
    if (anim && clips.contains(name)) StartRoutine(CompleteRoutine(std::string(name)));
}

host::Routine Chip::CompleteRoutine(std::string name) {
    // A looping clip finishes its cycle before it stops.
    while (anim && std::fmod(anim->time(name), anim->length(name)) > 0.1f)
        co_await host::NextFrame();
    // Rewinding and then waiting a frame lets the starting pose show before the clip stops.
    if (anim) anim->SetTime(name, 0.0f);
    co_await host::NextFrame();
    if (anim) anim->Stop(name);
}

}  // namespace Zarvo
