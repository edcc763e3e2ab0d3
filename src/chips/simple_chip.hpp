#pragma once

#include "chips/i_chip_logic.hpp"
#include "host/component.hpp"

namespace Zarvo {

/// The ordinary coloured chip.
class SimpleChip : public host::Component, public IChipLogic, public IAnimateChip {
  public:
    /// Crush sound, then off its cell; a chip whose colour is still wanted by the level
    /// flies to its "ColorTargetItem" widget first; then clip "Destroying" and removal.
    host::Routine Destroying() override;
    std::string GetChipType() const override { return "SimpleChip"; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    std::int32_t GetPotencial() const override { return 1; }
    /// The Chip of this object, looked up once.
    Chip* chip() override;
    Chip* GetChip() { return chip(); }
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }

  private:
    Chip* _chip = nullptr;
};

}  // namespace Zarvo
