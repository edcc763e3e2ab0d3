#pragma once

#include "chips/i_bomb.hpp"
#include "grid/int2.hpp"
#include "grid/side.hpp"
#include "host/weak.hpp"
#include "match/mix_operations.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Zarvo {

/// The bomb that sends destruction waves from its cell along each of its `sides`, cell by
/// cell, to the board edge: a cross with all four straight sides, a line bomb with two.
/// Waves walk coordinates, so holes and walls do not stop them.
class CrossBomb : public IBomb, public IAnimateChip, public IMixOperations {
  public:
    /// The chip type ("CrossBomb", "HorizontalBomb", "VerticalBomb"), set by the template.
    std::string type = "CrossBomb";
    /// Directions of the waves, set by the template.
    std::vector<Utils::Side> sides{Utils::Side::Left, Utils::Side::Right, Utils::Side::Top,
                                   Utils::Side::Bottom};
    /// The session's event count when the bomb was created.
    std::int32_t birth = 0;
    std::int32_t branchCount = 0;

    /// Drifts to its cell centre, drops the arms of the sides it lacks, plays "Destroying"
    /// with "CrossBombCrush", pre-locks every chip in the wave paths and runs the waves, one
    /// cell per 0.02 s.
    host::Routine Destroying() override;
    std::string GetChipType() const override { return type; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override;
    bool IsMatchable() const override { return true; }
    /// Board width + height - 1.
    std::int32_t GetPotencial() const override;
    Chip* chip() override;
    std::vector<std::string> GetClipNames() const override { return {"Destroying"}; }

    /// Hit of one wave cell: blocker (bypassing its once-per-event rule), jelly, jam of kind
    /// `jamType`, and the chip for 3 points with a push unless it is already being destroyed.
    /// Whether `coord` is on the board.
    bool Crush(Utils::int2 coord, const std::string& jamType);
    /// Marks a free, destroyable chip at `coord` busy so it waits for the wave; chips under a
    /// branch are left alone. Whether `coord` is on the board.
    bool Freez(Utils::int2 coord);

    /// With a simple bomb: waves three cells wide.
    void CrossSimpleMix(Chip* secondary);
    /// With another cross or line bomb: waves along all eight directions.
    void CrossMix(Chip* secondary);
    /// Two line bombs: goes off at once as a full cross.
    void LineMix(Chip* secondary);
    bool InvokeMix(std::string_view function, Chip* secondary) override;

    void Awake() override;

  private:
    host::Routine CrossSimpleMixRoutine();
    host::Routine CrossMixRoutine();
    /// Crushes the cell at `coord` and the two cells beside it across `side`.
    void CrushWide(Utils::int2 coord, Utils::Side side);
    /// Pushes the chips around the cell at `coord`, if there is one.
    void PushFrom(Utils::int2 coord);
    /// Unlocks the chips this bomb locked that are not being destroyed.
    void ReleaseFrozen();

    Chip* _chip = nullptr;
    std::vector<host::Weak<Chip>> _frozen;
};

}  // namespace Zarvo
