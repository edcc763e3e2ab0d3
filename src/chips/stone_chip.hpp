#pragma once

#include "chips/i_chip_logic.hpp"
#include "host/component.hpp"

namespace Zarvo {

/// An uncoloured rock: never matched, broken only by hits next to or over it, 10 points.
class StoneChip : public host::Component, public IChipLogic, public IAnimateChip {
  public:
    /// Sound and clip "Destroying", 10 points, the "StoneCrush" crumble, then removal.
    host::Routine Destroying() override;
    std::string GetChipType() const override { return "Stone"; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return false; }
    std::int32_t GetPotencial() const override { return 1; }
    Chip* chip() override { return _chip; }
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }

    void Awake() override;

  private:
    Chip* _chip = nullptr;
};

}  // namespace Zarvo
