#pragma once

#include "grid/field.hpp"
#include "grid/int2.hpp"
#include "host/component.hpp"
#include "host/math.hpp"
#include "host/routine.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace host {
class Node;
}

namespace Zarvo {

class Chip;
class Slot;
struct SlotSettings;

/// Turns LevelProfile::main into a live board, one piece per frame so the field visibly
/// assembles, and hands over to the session. Also the chip factories every other part uses
/// to put a chip or power-up on a cell. Reached through `main`.
class FieldAssistant : public host::Component {
  public:
    static FieldAssistant* main;

    /// The working description of the board being played; replaced on every build.
    std::optional<Field> field;

    /// Starts StartLevelRoutine; a build already under way is stopped first, so two builds
    /// never interleave.
    void StartLevel();
    /// Shows "Loading", waits for the interface, resets the session, builds the board and
    /// starts the session with the level's target and limitation.
    host::Routine StartLevelRoutine();
    /// Builds the board of LevelProfile::main under a new "Slots" folder: every cell, then
    /// the walls, then the outline, one per frame, then the gravity shadows. A board of N
    /// cells, V + H walls and P outline pieces takes N + V + H + P + 1 frames. Ends early when
    /// the board is removed meanwhile.
    host::Routine CreateField();
    /// Destroys the board (the "Slots" folder and everything under it), if there is one.
    void RemoveField();

    /// A simple chip of a random colour of the level (through the session's colour
    /// permutation) on the cell at `coord`, appearing at `position` (world).
    Chip* GetNewSimpleChip(Utils::int2 coord, host::Vector3 position);
    /// A simple chip of colour `id` (0..5).
    Chip* GetNewSimpleChip(Utils::int2 coord, host::Vector3 position, std::int32_t id);
    Chip* GetSugarChip(Utils::int2 coord, host::Vector3 position);
    Chip* GetNewStone(Utils::int2 coord, host::Vector3 position);
    /// A cross bomb of colour `id` (0..5).
    Chip* GetNewCrossBomb(Utils::int2 coord, host::Vector3 position, std::int32_t id);
    /// The chip kind `powerup` of the session's chip catalogue, coloured `id` (clamped to
    /// 0..5) when the kind comes in colours; nullptr for a kind the catalogue lacks.
    Chip* GetNewBomb(Utils::int2 coord, const std::string& powerup, host::Vector3 position,
                     std::int32_t id);
    /// Replaces the chip on the cell at `coord` by `powerup`, keeping its colour and its place
    /// on screen (a random colour for an empty cell). nullptr without such a cell or kind.
    Chip* AddPowerup(Utils::int2 coord, const std::string& powerup);
    /// Turns a random resting simple chip of the board into `powerup`; nothing without one.
    void AddPowerup(const std::string& powerup);

    /// One hit on the jelly of the cell at `coord`, if any.
    void JellyCrush(Utils::int2 coord);
    /// Hits the blocker of the cell at `coord`; with `radius`, first the blockers next to it
    /// that can be hit from a neighbouring cell, and the stones next to it. `force` bypasses
    /// the blockers' once-per-event rule.
    void BlockCrush(Utils::int2 coord, bool radius, bool force);

    /// Scene position of cell `c` on a board of `width` x `height` with `spacing` between
    /// cell centres: the board is centred on the origin, (0, 0) at the bottom left.
    static host::Vector3 SlotPosition(Utils::int2 c, std::int32_t width, std::int32_t height,
                                      float spacing);

    void Awake() override;
    void OnDestroy() override;

  private:
    Chip* Create(const std::string& content, const std::string& name, Utils::int2 coord,
                 host::Vector3 position);
    Chip* Place(host::Node* node, Utils::int2 coord, host::Vector3 position);
    Slot* BuildCell(const SlotSettings& s);
    void DecorateCell(Slot& cell, const SlotSettings& s);
    void PlaceStartingChip(Slot& cell, const SlotSettings& s);
    host::Routine BuildWalls();
    host::Routine BuildOutline();
};

}  // namespace Zarvo
