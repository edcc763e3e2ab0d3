#pragma once

#include "chips/i_bomb.hpp"
#include "grid/int2.hpp"
#include "match/mix_operations.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Zarvo {

/// The bomb that blows up the 3 x 3 block around itself. A bomb created during the current
/// board event does not go off when that same event hits it: it stays on the board.
class SimpleBomb : public IBomb, public IAnimateChip, public IMixOperations {
  public:
    /// The session's event count when the bomb was created.
    std::int32_t birth = 0;

    /// Waits 0.1 s, plays "Destroying" with "BombCrush", pushes the chips around it, hits its
    /// own jelly and then each of the eight neighbouring cells (off-board ones are skipped).
    host::Routine Destroying() override;
    std::string GetChipType() const override { return "SimpleBomb"; }
    /// Itself and what its eight neighbours would destroy.
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    std::int32_t GetPotencial() const override { return 7; }
    Chip* chip() override;
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }

    /// Hit of one neighbouring cell: its chip for 3 points (taking the bomb's jam) unless it is
    /// already being destroyed, its blocker and its jelly. Nothing without a cell there.
    void NeighborMustDie(Utils::int2 coord);
    /// Hit of one cell of the combination's diamond: blocker (bypassing its once-per-event
    /// rule), jelly, jam spread and the chip for 3 points unless it is already being destroyed.
    void Crush(Utils::int2 coord);

    /// Two bombs swapped together: the diamond of Manhattan radius 3 around the bomb.
    void SimpleMix(Chip* secondary);
    bool InvokeMix(std::string_view function, Chip* secondary) override;

    void Awake() override;

  private:
    host::Routine SimpleMixRoutine();

    Chip* _chip = nullptr;
};

}  // namespace Zarvo
