#pragma once

#include "chips/i_bomb.hpp"
#include "grid/int2.hpp"
#include "host/math.hpp"
#include "host/weak.hpp"
#include "match/mix_operations.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Zarvo {

/// The power-up that destroys every chip of its own colour, drawing a bolt to each first. It
/// holds gravity while its bolts are out, so no chip falls into or out of a targeted cell.
/// Born during the current board event, it does not go off when that same event hits it.
class ColorBomb : public IBomb, public IAnimateChip, public IMixOperations {
  public:
    /// The session's event count when the bomb was created.
    std::int32_t birth = 0;
    /// Colour of its bolts when it goes off alone; set by the template.
    host::Color color = host::Color::white();

    /// Plays "Destroying" with "ColorBombCrush", draws a bolt to every chip of its colour one
    /// every 0.03 s, then destroys them one every 0.02 s for 3 points each (hitting their
    /// blockers, neighbouring crates and jelly like a match does).
    host::Routine Destroying() override;
    std::string GetChipType() const override { return "ColorBomb"; }
    /// Itself and what every chip of its colour would destroy.
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    /// Board cells per level colour, rounded to nearest (halves to even).
    std::int32_t GetPotencial() const override;
    Chip* chip() override;
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }

    /// With another power-up: one random simple chip of each colour becomes a power-up of the
    /// partner's kind; all of them are then set off, except new ultra colour bombs, which
    /// stay on the board.
    void ColorMix(Chip* secondary);
    bool InvokeMix(std::string_view function, Chip* secondary) override;

    void Awake() override;

  private:
    host::Routine ColorMixRoutine(host::Weak<Chip> secondary, std::string secondaryType);
    /// The cell coordinates, in board-scan order, whose chip has the bomb's colour.
    std::vector<Utils::int2> CellsOfMyColour() const;

    Chip* _chip = nullptr;
};

}  // namespace Zarvo
