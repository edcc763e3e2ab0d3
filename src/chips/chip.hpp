#pragma once

#include "chips/i_chip_logic.hpp"
#include "grid/side.hpp"
#include "host/animation.hpp"
#include "host/component.hpp"
#include "host/math.hpp"
#include "host/routine.hpp"
#include "host/weak.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarvo {

class Slot;

/// A named clip of a chip template (designer data). Equal when the names are.
struct Clip {
    std::string name;
    std::optional<host::AnimationClip> clip;

    explicit Clip(std::string _name) : name(std::move(_name)) {}
    Clip(std::string _name, host::AnimationClip _clip)
        : name(std::move(_name)), clip(std::move(_clip)) {}

    friend bool operator==(const Clip& a, const Clip& b) { return a.name == b.name; }
};

/// What every piece on a cell shares: colour, cell binding, the motion that brings it to
/// its cell's centre (falling with acceleration, spring-back after a push), the board-wide
/// busy and gravity lists, destruction and hiding, score, usefulness for the match engine
/// and named clips. The kind lives in the IChipLogic component of the same object.
class Chip : public host::Component, public IAnimateChip {
  public:
    /// Every chip that is busy (moving or in a sequence). Non-empty: the board is not at rest.
    static std::vector<Chip*> busyList;
    /// Every chip holding gravity. Non-empty: nothing falls and nothing is generated.
    static std::vector<Chip*> gravityBlockers;
    /// Colour id of a chip that matches every colour.
    static constexpr std::int32_t universalColorId = 10;
    /// Colour id of a chip without colour.
    static constexpr std::int32_t uncoloredId = -1;
    /// Display colour per colour id.
    static constexpr std::array<host::Color, 6> colors{{{0.75f, 0.3f, 0.3f, 1.0f},
                                                        {0.3f, 0.75f, 0.3f, 1.0f},
                                                        {0.3f, 0.5f, 0.75f, 1.0f},
                                                        {0.75f, 0.75f, 0.3f, 1.0f},
                                                        {0.75f, 0.3f, 0.75f, 1.0f},
                                                        {0.75f, 0.5f, 0.3f, 1.0f}}};
    /// Colour name per colour id, used in template and object names.
    static constexpr std::array<std::string_view, 6> chipTypes{"Red",    "Green",  "Blue",
                                                               "Yellow", "Purple", "Orange"};
    /// chipTypes[id] with `id` clamped to 0..5.
    static std::string_view ColorName(std::int32_t id);

    /// The cell holding the chip; empty while detached. Kept by Slot::SetChip.
    host::Weak<Slot> slot;
    /// The logic kind, from the logic component at creation.
    std::string chipType = "None";
    /// 0..5 a colour, 10 universal, -1 uncoloured. Set by the template.
    std::int32_t id = 0;
    std::int32_t powerId = 0;
    bool move = false;
    /// While false, DestroyChip does nothing.
    bool destroyable = true;
    /// The session's movement stamp taken when the chip last landed.
    std::int32_t movementID = 0;
    /// A push from outside (world units per second), consumed by the motion.
    host::Vector3 impulse;
    /// Falling speed, world units per second.
    float velocity = 0.0f;
    /// Jam kind spread into the chip's cell when it is destroyed.
    std::string jamType;
    /// Destruction or hiding has begun.
    bool destroying = false;
    /// World position at the start of the current falling step.
    host::Vector3 lastPosition;
    host::Vector3 zVector;
    /// The logic component of the same object, found at creation.
    IChipLogic* logic = nullptr;
    std::function<void()> onPress = [] {};
    std::function<void()> onUnpress = [] {};
    /// The template's clips, registered at creation.
    std::vector<Clip> clips_serialized;
    /// The object's clip player, found at creation (may be absent).
    host::Animation* anim = nullptr;
    /// Clips registered by name.
    std::map<std::string, host::AnimationClip, std::less<>> clips;

    bool busy() const { return _busy; }
    /// A chip is in busyList exactly while it is busy.
    void SetBusy(bool value);
    bool gravity() const { return _gravity; }
    /// A chip is in gravityBlockers exactly while its gravity is false.
    void SetGravity(bool value);

    bool IsUniversalColor() const { return id == universalColorId; }
    bool IsUncolored() const { return id == uncoloredId; }
    bool IsColored() const { return id >= 0 && id < static_cast<std::int32_t>(colors.size()); }

    /// The chip sits on the centre of `cell` (within a hair).
    bool RestsOn(const Slot& cell) const;
    /// Whether the chip may be part of a match now: its kind matches, it has a colour, it is
    /// not being destroyed, and while anything moves it rests on its cell with no free,
    /// fed neighbour it could fall into.
    bool IsMatcheble() const;
    /// Usefulness of destroying this chip for the level's target.
    std::int32_t GetPotencial();
    /// The logic kind's own value; the argument is not used.
    std::int32_t GetPotencial(std::int32_t i) const;
    /// Appends what destroying this chip destroys; a chip already in `stack` adds nothing,
    /// which stops two bombs that reach each other.
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack);

    /// Starts destruction, unless the chip is indestructible or already going; a blocker on
    /// its cell takes the hit instead.
    void DestroyChip();
    /// Removes the chip without its death sequence: it shrinks away, scoring nothing.
    void HideChip(bool collection);
    /// Starts the shrink alone.
    void Minimize();
    /// Detaches the chip from its cell.
    void ParentRemove();
    /// Awards scoreC x `s` points (halves rounded to even) and shows them at the chip.
    void SetScore(float s);
    /// Landing feedback: clip "Hit" and sound "ChipHit".
    void OnHit();
    /// Plays "Flashing" until the session's event count differs from `eventCount`.
    void Flashing(std::int32_t eventCount);
    /// The player's swap of `chip` with its linked neighbour on `side`, run by the session;
    /// nothing when the chip is off the board or has no neighbour there.
    static void Swap(Chip* chip, Utils::Side side);
    /// Back to scale one, no rotation, no push, no stamp, not destroying.
    void Reset();

    // Clips by name; names that were never registered are ignored (IsPlaying says false).
    void Play(std::string_view name);
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;
    /// Lets a looping clip finish its cycle, then stops it.
    void Complete(std::string_view name);

    /// Registers the template's clips by name with the player.
    void AnimationInitialize();
    std::vector<std::string> GetClipNames() const override;

    void Awake() override;
    void OnDestroy() override;

  private:
    host::Routine ChipPhysics();
    host::Routine DestroyChipRoutine();
    host::Routine HidingRoutine();
    host::Routine MinimizingRoutine();
    host::Routine FlashingUntil(std::int32_t eventCount);
    host::Routine CompleteRoutine(std::string name);
    bool PushStep(float dt);
    bool FallStep(float dt);

    bool _busy = false;
    bool _gravity = true;
};

}  // namespace Zarvo
