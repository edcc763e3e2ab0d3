#pragma once

#include "chips/i_bomb.hpp"
#include "host/weak.hpp"
#include "match/mix_operations.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Zarvo {

/// The power-up that sends six lightning branches wandering from its cell: each hops to a
/// random neighbouring chip no branch has taken yet and destroys the chip it leaves behind,
/// ten hops at most, giving up after ten picks that lead nowhere. In a combination every
/// branch ends by planting a power-up of the partner's kind, set off unless it is a heart or
/// an ultra colour bomb. Gravity holds while the branches run.
class RainbowHeart : public IBomb, public IAnimateChip, public IMixOperations {
  public:
    /// The session's event count when the heart was created.
    std::int32_t birth = 0;
    /// Chips already claimed by this heart's branches, the heart first.
    std::vector<host::Weak<Chip>> chips;
    /// Branches still running; -1 once all have finished.
    std::int32_t branchCount = 0;

    /// DestroyChipFunction("").
    host::Routine Destroying() override;
    std::string GetChipType() const override { return "RainbowHeart"; }
    /// Every chip on a cell that is not being destroyed, each listed once.
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    /// Half the board's cells, plus one.
    std::int32_t GetPotencial() const override;
    Chip* chip() override;
    std::vector<std::string> GetClipNames() const override { return {"Destroying", "Match"}; }
    std::int32_t GetBranchCount() const { return 6; }

    /// The heart's sequence: holds gravity, plays "Match", runs the six branches planting
    /// `powerup` at their ends ("" for none), then plays "Destroying" and goes. Nothing
    /// unless the heart is being destroyed and was not born in the current event.
    host::Routine DestroyChipFunction(std::string powerup);
    /// One branch; see the class comment.
    host::Routine LightningBranch(std::string powerup);

    /// With another power-up: the branches each plant one of the partner's kind.
    void RainbowMix(Chip* secondary);
    bool InvokeMix(std::string_view function, Chip* secondary) override;

    void Awake() override;

  private:
    bool Claimed(const Chip* c) const;

    Chip* _chip = nullptr;
};

}  // namespace Zarvo
