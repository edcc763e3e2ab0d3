#pragma once

#include "chips/i_chip_logic.hpp"
#include "host/component.hpp"

#include <cstdint>

namespace Zarvo {

/// The sugar drop: falls like any chip, cannot be matched or destroyed, and is collected
/// when it rests on an exit cell while the board is still.
class SugarChip : public host::Component, public IChipLogic {
  public:
    /// Sugar drops alive on the board.
    static std::int32_t live_count;

    bool live() const { return _live; }
    /// Counted in live_count exactly while true.
    void SetLive(bool value);

    /// Sound, then it leaves its cell and flies off the board with a random drift, spin and
    /// growth; removed once below the screen.
    host::Routine Destroying() override;
    std::string GetChipType() const override { return "Sugar"; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return false; }
    std::int32_t GetPotencial() const override { return 0; }
    Chip* chip() override { return _chip; }

    void Awake() override;
    /// Collection: resting on an exit cell while the board is at rest, the drop becomes
    /// destructible, counts as brought down and is destroyed.
    void Update() override;
    void OnDestroy() override;

  private:
    Chip* _chip = nullptr;
    bool _live = false;
};

}  // namespace Zarvo
