#pragma once

#include "chips/i_bomb.hpp"
#include "grid/int2.hpp"
#include "host/math.hpp"
#include "host/weak.hpp"
#include "match/mix_operations.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace host {
class Node;
}

namespace Zarvo {

class Slot;

/// The power-up that flies on a curved path to the most useful cell for the level's goal
/// and destroys what it lands on, planting its `seed` power-up there first when it carries
/// one. Ladybirds in flight reserve their target cells, so no two pick the same one.
class Ladybird : public IBomb, public IAnimateChip, public IMixOperations {
  public:
    /// Cells chosen by ladybirds in flight. A ladybird gives its cell back when it lands or
    /// when its object is removed, whichever comes first.
    static std::vector<host::Weak<Slot>> targetStack;

    /// The session's event count when the ladybird was created.
    std::int32_t birth = 0;
    std::int32_t branchCount = 0;
    /// The child turned to face the flight direction (set by the template).
    host::Weak<host::Node> directionSprite;
    /// The chosen target cell; empty until the flight starts (or when nothing qualified).
    host::Weak<Slot> target;
    /// Chip type of the power-up to plant at the target; "" for none.
    std::string seed;

    /// The flight: lifts off its cell (hitting its blocker and jelly), flies to its target
    /// in 1/4 to 1/3 s along a bow, plants `seed`, hits the target for 30 points, then
    /// plays "Destroying" and goes.
    host::Routine Destroying() override;
    std::string GetChipType() const override { return "Ladybird"; }
    /// Only itself: what it lands on is chosen in flight.
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    std::int32_t GetPotencial() const override { return 15; }
    Chip* chip() override;
    std::vector<std::string> GetClipNames() const override { return {"Destroying", "Flying"}; }

    /// Chooses and reserves a target cell for the level's goal: a crate for a Block goal,
    /// else a chip of highest potential (a jam-carrying ladybird avoids cells its jam already
    /// covers); failing those, any free cell but its own. nullptr when every cell is taken.
    Slot* FindTarget();
    /// The landing hit: blocker, jelly, and the chip for 30 points with a push unless it is
    /// already being destroyed. Whether `coord` is on the board.
    bool Crush(Utils::int2 coord);

    /// With another power-up: four ladybirds (six with a ladybird partner) fly off from this
    /// cell, each carrying the partner's kind to plant at its target.
    void LadybirdsMix(Chip* secondary);
    bool InvokeMix(std::string_view function, Chip* secondary) override;

    void Awake() override;
    void OnDestroy() override;

  private:
    host::Routine LadybirdsMixRoutine(std::string partnerType, std::int32_t partnerId);
    /// Gives the target cell back to the others, once.
    void ReleaseTarget();
    /// Turns `directionSprite` towards `movement` over `dt` seconds.
    void TurnTowards(host::Vector3 movement, float dt);

    Chip* _chip = nullptr;
    /// The cell it took off from, never a target of its own.
    host::Weak<Slot> home_;
    /// The cell this ladybird holds in targetStack, until it gives it back.
    host::Weak<Slot> reserved_;
};

}  // namespace Zarvo
