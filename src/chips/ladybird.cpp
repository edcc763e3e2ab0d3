/*
 * Flies a ladybird from its cell to a chosen target, hits that target and can plant another
 * power-up there first. Destroying drives the whole flight as a routine: it leaves the cell, asks
 * FindTarget for a reserved destination, moves frame by frame, then calls Crush and frees the
 * reservation. The static `targetStack` is shared by the birds in flight, so each reservation must
 * be released, on landing or on removal. LadybirdsMix makes a small flock and sends each bird
 * through that same flight by destroying it. The event count is advanced between stages so that
 * their hits belong to different events.
 */
#include "chips/ladybird.hpp"

#include "board/animation_assistant.hpp"
#include "board/field_assistant.hpp"
#include "board/slot.hpp"
#include "chips/block.hpp"
#include "chips/bomb_support.hpp"
#include "chips/chip.hpp"
#include "chips/jam.hpp"
#include "chips/mix_registry.hpp"
#include "chips/powerup_stats.hpp"
#include "grid/easing_functions.hpp"
#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "services/audio_assistant.hpp"
#include "services/content_assistant.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Zarvo {

using Utils::int2;

std::vector<host::Weak<Slot>> Ladybird::targetStack;

namespace {

// InvokeMix finds operations by this text, so the name must match the one the caller passes.
constexpr std::array<MixRegistry<Ladybird>::Entry, 1> kOperations{{
    {"LadybirdsMix", &Ladybird::LadybirdsMix},
}};

constexpr float kPi = 3.14159265358979323846f;

bool OnBoard(int2 c) {
    // Without a level profile no coordinate counts as on the board.
    const LevelProfile* p = LevelProfile::main.get();
    return p && c.IsItHit(0, 0, p->width - 1, p->height - 1);
}

bool IsColour(std::int32_t id) {
    // Valid ids run from 0 to one below the number of chip types; negative ids mark chips without
    // a colour.
    return id >= 0 && id < static_cast<std::int32_t>(Chip::chipTypes.size());
}

bool Reserved(const Slot* cell) {
    return std::any_of(Ladybird::targetStack.begin(), Ladybird::targetStack.end(),
                       [cell](const host::Weak<Slot>& s) { return s.get() == cell; });
}

// Degrees between two directions of the board plane; 0 when either is zero.
float AngleBetween(host::Vector3 a, host::Vector3 b) {
    const float la = a.xy().magnitude();
    const float lb = b.xy().magnitude();
    if (la == 0.0f || lb == 0.0f) return 0.0f;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN, which would spoil the sprite's rotation.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    return std::acos(cosine) / host::kDegToRad;
}

// The flying insect is drawn over the chips and blockers it passes.
void Lift(host::Node& node) {
    for (host::SpriteRenderer* sr : node.GetComponents<host::SpriteRenderer>())
        sr->sorting.layer = "Effects";
    // Recursion reaches sprites at any depth, so no part of the insect stays behind on a lower
    // layer.
    for (const auto& child : node.children())
        Lift(*child);
}

}  // namespace

Chip* Ladybird::chip() {
    if (!_chip) _chip = node().GetComponent<Chip>();
    return _chip;
}

void Ladybird::Awake() {
    chip();
    // Destroying compares this stamp with the current event to spare a ladybird created by the
    // very event that hits it.
    birth = BombSupport::Now();
    AudioAssistant::Shot("LadybirdCreate");
    BombSupport::Count(GetChipType());
}

void Ladybird::OnDestroy() {
    // Covers a bird removed in mid-flight; after a normal landing the reservation is already gone
    // and this does nothing.
    ReleaseTarget();
}

void Ladybird::ReleaseTarget() {
    if (!reserved_) return;
    // Only its own entry: after it landed, another ladybird may hold the same cell.
    const Slot* cell = reserved_.get();
    reserved_ = nullptr;
    const auto it = std::find_if(targetStack.begin(), targetStack.end(),
                                 [cell](const host::Weak<Slot>& s) { return s.get() == cell; });
    if (it != targetStack.end()) targetStack.erase(it);
    // Entries of cells that are gone (a removed board) go with it.
    std::erase_if(targetStack, [](const host::Weak<Slot>& s) { return !s; });
}

std::vector<Chip*>& Ladybird::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* self = chip();
    // The stack is shared by a chain of chips, so a chip already listed is not added twice.
    if (std::find(stack.begin(), stack.end(), self) == stack.end()) stack.push_back(self);
    return stack;
}

Slot* Ladybird::FindTarget() {
    // One reservation per ladybird: choosing again gives the earlier cell back.
    ReleaseTarget();
    std::erase_if(targetStack, [](const host::Weak<Slot>& s) { return !s; });
    const LevelProfile* level = LevelProfile::main.get();
    std::vector<Slot*> candidates;
    // With a Block goal only blockers of the Block class qualify; other kinds in the `block` place
    // are passed over.
    if (level && level->target == FieldTarget::Block) {
        for (Slot* cell : Slot::all) {
            if (cell->block && dynamic_cast<Block*>(cell->block.get()) && !Reserved(cell))
                candidates.push_back(cell);
        }
    } else {
        std::int32_t best = std::numeric_limits<std::int32_t>::min();
        std::vector<Chip*> top;
        for (Chip* c : scene().FindAll<Chip>()) {
            // Other ladybirds are skipped, as are chips that are moving or otherwise busy, cannot
            // be destroyed or are already going.
            if (c->busy() || c->chipType == "Ladybird" || !c->destroyable || c->destroying)
                continue;
            Slot* cell = c->slot.get();
            if (!cell || Reserved(cell)) continue;
            const std::int32_t potential = c->GetPotencial();
            // A better score discards the earlier ties. Potentials 1, 4, 4 leave both fours in
            // `top`, and the draw below picks between them.
            if (potential > best) {
                best = potential;
                top.clear();
            }
            if (potential == best) top.push_back(c);
        }
        // The jam test applies only to the top scorers. If jam of the same kind covers all of
        // their cells, the list stays empty and the fallback below decides, rather than the next
        // best score.
        const std::string& jam = chip()->jamType;
        for (Chip* c : top) {
            if (jam.empty() || Jam::GetType(c->slot.get()) != jam)
                candidates.push_back(c->slot.get());
        }
    }
    if (candidates.empty()) {
        // The fallback takes cells with or without a chip. `home_` is excluded because the bird
        // has just left it.
        for (Slot* cell : Slot::all) {
            if (cell != home_.get() && !Reserved(cell)) candidates.push_back(cell);
        }
    }
    Slot* chosen = Utils::GetRandom(candidates);
    // Reserved at once, before any wait, so a ladybird choosing later in the same frame already
    // sees the cell as taken.
    if (chosen) targetStack.emplace_back(chosen);
    reserved_ = chosen;
    return chosen;
}

bool Ladybird::Crush(int2 coord) {
    if (FieldAssistant::main) {
        // Blocker and jelly are hit even when the cell has no chip; the push below happens only if
        // Strike reports a hit.
        FieldAssistant::main->BlockCrush(coord, false, false);
        FieldAssistant::main->JellyCrush(coord);
    }
    if (Slot* cell = Slot::GetSlot(coord)) {
        if (BombSupport::Strike(cell->chip(), 3.0f, chip()->jamType) && AnimationAssistant::main)
            AnimationAssistant::main->Explode(cell->node().position(), 3, 7);
    }
    // Tells whether the coordinate is on the board, not whether anything was hit.
    return OnBoard(coord);
}

void Ladybird::TurnTowards(host::Vector3 movement, float dt) {
    host::Node* sprite = directionSprite.get();
    if (!sprite) return;
    // `up` and `right` are the sprite's own axes after its rotation: at 0 degrees they are (0, 1)
    // and (1, 0).
    const float r = sprite->rotation() * host::kDegToRad;
    const host::Vector3 up{-std::sin(r), std::cos(r), 0.0f};
    const host::Vector3 right{std::cos(r), std::sin(r), 0.0f};
    float a = AngleBetween(up, movement);
    // AngleBetween has no sign. Movement to the sprite's right is more than 90 degrees from its
    // reverse, so the turn becomes negative, which is clockwise.
    if (AngleBetween(right, -movement) > 90.0f) a = -a;
    // Closes a share of the gap per frame: with 90 degrees to go and dt of 1/60 s, it turns 22.5
    // degrees.
    sprite->localRotation += a * dt * 15.0f;
}

host::Routine Ladybird::Destroying() {
    Chip* self = chip();
    // Clearing `destroying` leaves the new ladybird on the board, ready for a later event to set
    // it off.
    if (BombSupport::BornThisEvent(birth)) {
        self->destroying = false;
        co_return;
    }
    self->SetBusy(true);
    self->SetGravity(false);
    self->Play("Flying");
    AudioAssistant::Shot("LadybirdCreate");
    Lift(node());
    // The cell must be read before ParentRemove, which takes the chip off it.
    if (Slot* cell = self->slot.get()) {
        home_ = cell;
        if (FieldAssistant::main) {
            FieldAssistant::main->BlockCrush(cell->coord, false, false);
            FieldAssistant::main->JellyCrush(cell->coord);
        }
    }
    self->ParentRemove();
    // Off its cell it still belongs to the board, and flies over it.
    if (Slot::folder) node().SetParent(Slot::folder.get(), true);

    const host::Vector3 start = node().position();
    host::Vector3 last = start;
    // A target set beforehand is kept and makes no reservation.
    if (!target) target = FindTarget();
    // With nothing to fly to it lands where it is.
    const host::Vector3 end = target ? target->node().position() : start;
    const float distance = (end - start).magnitude();
    // Also guards the divisions by length below when start and end coincide.
    if ((end - start).xy().sqrMagnitude() > 0.0f) {
        // Progress per second, so longer flights take longer: a distance of 6 needs 1.5 to 2
        // seconds.
        const float speed = host::RandomSource::Range(3.0f, 4.0f) / distance;
        const host::Vector3 n = (end - start).xy() / (end - start).xy().magnitude();
        // A vector at right angles to the path, 20 to 40 percent of its length; the coin toss
        // below picks the side.
        host::Vector3 bend =
            host::Vector3{-n.y, n.x, 0.0f} * distance * host::RandomSource::Range(0.2f, 0.4f);
        if (host::RandomSource::Value() > 0.5f) bend = -bend;
        float t = 0.0f;
        while (t < 1.0f) {
            const float dt = host::Time::deltaTime();
            t += dt * speed;
            const float k = std::clamp(Utils::EasingFunctions::easeInOutQuad(t), 0.0f, 1.0f);
            const float arc = std::sin(std::min(t, 1.0f) * kPi);
            // The bow is scaled by both `arc` and `k`. Halfway they are 1 and 0.5, so a bend of
            // 1.8 shifts the bird sideways by 0.9.
            node().SetPosition(start + ((end + bend * arc) - start) * k);
            TurnTowards(node().position() - last, dt);
            last = node().position();
            co_await host::NextFrame();
        }
    }

    // A new event lets a blocker hit at take-off or by another bird accept the landing hit too.
    BombSupport::NextEvent();
    Slot* landing = target.get();
    host::Weak<Chip> planted;
    // A crate holds no chip: the power-up is planted only where a chip can stand.
    if (landing && !seed.empty() && FieldAssistant::main &&
        (!landing->block || landing->block->CanItContainChip())) {
        planted = FieldAssistant::main->AddPowerup(landing->coord, seed);
        if (planted) {
            // Busy while it waits for the hit, which comes a frame later.
            planted->SetBusy(true);
            planted->node().localPosition = host::Vector3::zero();
        }
        co_await host::NextFrame();
        // The planted power-up was born in the previous event; moving on lets the landing hit set
        // it off instead of sparing it.
        BombSupport::NextEvent();
    }

    // Read again because the cell may have vanished during the wait.
    if (Slot* cell = target.get()) Crush(cell->coord);
    // A power-up the hit did not set off (a blocker took it) must not hold the board.
    if (planted && !planted->destroying) planted->SetBusy(false);
    self->SetBusy(false);
    self->SetGravity(true);
    AudioAssistant::Shot("LadybirdCrush");
    BombSupport::NextEvent();
    // Given back before the closing clip, so other birds can choose the cell while this one fades.
    ReleaseTarget();
    co_await host::Wait(0.1);

    self->Play("Destroying");
    if (AnimationAssistant::main) AnimationAssistant::main->Explode(node().position(), 5, 7);
    while (self->IsPlaying("Destroying"))
        co_await host::NextFrame();
    node().Destroy();
}

void Ladybird::LadybirdsMix(Chip* secondary) {
    // The partner is hidden away by the combination: what matters of it is read now.
    StartRoutine(LadybirdsMixRoutine(secondary ? secondary->chipType : std::string(),
                                     secondary ? secondary->id : chip()->id));
}

bool Ladybird::InvokeMix(std::string_view function, Chip* secondary) {
    // A mix is counted only if the table knew the name.
    if (!MixRegistry<Ladybird>::Invoke(kOperations, *this, function, secondary)) return false;
    PowerupStats::Mixed();
    return true;
}

host::Routine Ladybird::LadybirdsMixRoutine(std::string partnerType, std::int32_t partnerId) {
    Chip* self = chip();
    self->SetBusy(true);
    // Keeps other hits from destroying this chip while it is still sending out the flock.
    self->destroyable = false;
    co_await host::NextFrame();

    const bool pairOfLadybirds = partnerType == "Ladybird";
    const int n = pairOfLadybirds ? 5 : 3;
    const Slot* cell = self->slot.get();
    if (cell && cell->jam) self->jamType = cell->jam->type;
    const host::Vector3 from = cell ? cell->node().position() : node().position();

    std::vector<host::Weak<Chip>> flock;
    // The bound is inclusive: n of 3 gives four birds, 5 gives six.
    for (int i = 0; i <= n; ++i) {
        const bool partners = host::RandomSource::Value() <= 0.5f;
        std::int32_t id = partners ? partnerId : self->id;
        // A chip without a colour has no ladybird of its own: the other chip's colour serves.
        if (!IsColour(id)) id = partners ? self->id : partnerId;
        // Neither chip has a colour, so the first one serves.
        if (!IsColour(id)) id = 0;
        if (!ContentAssistant::main) break;
        host::Node* made =
            ContentAssistant::main->GetItem("Ladybird" + std::string(Chip::ColorName(id)), from);
        Chip* bird = made ? made->GetComponent<Chip>() : nullptr;
        auto* logic = made ? made->GetComponent<Ladybird>() : nullptr;
        if (!bird || !logic) {
            if (made) made->Destroy();
            continue;
        }
        // Protected until its own turn to fly, when the second loop lifts this.
        bird->destroyable = false;
        if (Slot::folder) made->SetParent(Slot::folder.get(), true);
        made->SetPosition(from);
        made->localScale = host::Vector3::one();
        if (host::Node* body = made->Find("LadybirdBody"))
            body->localRotation = host::RandomSource::Range(0.0f, 360.0f);
        bird->jamType = self->jamType;
        if (!pairOfLadybirds) logic->seed = partnerType;
        flock.emplace_back(bird);
    }

    self->Minimize();
    BombSupport::NextEvent();

    for (const host::Weak<Chip>& bird : flock) {
        if (!bird) continue;
        // Lets the bird's current clip finish first. The weak reference is tested on each pass
        // because the bird may be removed during a wait.
        while (bird && bird->IsPlaying())
            co_await host::NextFrame();
        if (!bird) continue;
        bird->destroyable = true;
        bird->jamType = self->jamType;
        // Starts the bird's own Destroying, which picks the target; the NextEvent above keeps it
        // from counting as newborn.
        bird->DestroyChip();
    }

    self->SetBusy(false);
    self->HideChip(false);
}

}  // namespace Zarvo
