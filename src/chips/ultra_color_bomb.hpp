#pragma once

#include "chips/i_bomb.hpp"
#include "grid/int2.hpp"
#include "host/weak.hpp"
#include "match/mix_operations.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Zarvo {

/// The stronger colour power-up. Alone it picks the colour of a random simple chip and
/// destroys every chip of that colour; with another power-up it turns every chip of the
/// partner's colour into that power-up and sets them all off; with a second ultra colour bomb
/// it destroys every chip on the board. It never matches and does not hold gravity.
class UltraColorBomb : public IBomb, public IAnimateChip, public IMixOperations {
  public:
    /// The session's event count when the bomb was created.
    std::int32_t birth = 0;

    /// Acts as if combined with a simple chip of a random simple chip's colour; with no
    /// coloured simple chip on the board it is removed without touching anything.
    host::Routine Destroying() override;
    std::string GetChipType() const override { return "UltraColorBomb"; }
    /// Itself and what every chip of one colour drawn at random would destroy.
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return false; }
    /// Board cells per level colour, integer division.
    std::int32_t GetPotencial() const override;
    Chip* chip() override;
    std::vector<std::string> GetClipNames() const override { return {"Hit", "Destroying"}; }

    /// With another power-up (or a second ultra colour bomb), see the class comment.
    void UltraColorMix(Chip* secondary);
    bool InvokeMix(std::string_view function, Chip* secondary) override;

    void Awake() override;

  private:
    /// Runs the combination with a partner of kind `secondaryType` and colour `secondaryId`;
    /// `secondary` is left alone on the board.
    host::Routine UltraColorMixRoutine(host::Weak<Chip> secondary, std::string secondaryType,
                                       std::int32_t secondaryId);

    Chip* _chip = nullptr;
};

}  // namespace Zarvo
