#pragma once

#include "host/component.hpp"

namespace Zarvo {

class Slot;

/// Makes a new chip whenever its cell is empty, at most once per `delay`: a sugar drop when
/// the level still owes one and its pace allows, otherwise a simple chip, or a stone by the
/// level's stone share. The chip appears 0.4 units upstream of the cell and moves in.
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
};

}  // namespace Zarvo
