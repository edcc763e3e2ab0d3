#pragma once

#include "grid/side.hpp"
#include "host/component.hpp"
#include "host/routine.hpp"
#include "host/weak.hpp"

namespace host {
class ClipArea;
}

namespace Zarvo {

class Chip;
class Slot;

/// Makes a new chip whenever its cell is empty, at most once per `delay`: a sugar drop when
/// the level still owes one and its pace allows, otherwise a simple chip, or a stone by the
/// level's stone share. The chip appears 0.4 units upstream of the cell and moves in from
/// behind the cell's upstream edge: until it has come in (it lands, moves on to another
/// cell, or starts a clip of its own on the cell) nothing of it shows beyond that edge.
class SlotGenerator : public host::Component {
  public:
    Slot* slot = nullptr;
    /// Seconds of game time of the last creation.
    float lastTime = -10.0f;
    /// Least seconds of game time between two creations.
    float delay = 0.15f;

    void Awake() override;
    void Update() override;

  private:
    bool ReleaseSugarDrop() const;
    void HideBeyondEdge(Chip& chip, Utils::Side upstream);
    bool Entering(const Chip& chip) const;
    host::Routine ShowOnceIn(host::Weak<Chip> chip, host::Weak<host::ClipArea> clip);
};

}  // namespace Zarvo
