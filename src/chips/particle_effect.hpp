#pragma once

#include "host/component.hpp"
#include "host/routine.hpp"

#include <string>

namespace host {
class ParticleSystem;
}

namespace Zarvo {

/// A particle burst (crush effects) that removes itself once its particles are gone.
class ParticleEffect : public host::Component {
  public:
    host::ParticleSystem* ps = nullptr;
    std::string sortingLayer = "Effects";
    int sortingOrder = 0;
    /// Remove the object after the system's duration plus one particle lifetime.
    bool killAfterLifetime = true;

    /// Applies the sorting, schedules the removal, and puts a parentless effect under the
    /// board folder so it goes with the board.
    void Awake() override;

  private:
    host::Routine KillAfter(double seconds);
};

}  // namespace Zarvo
