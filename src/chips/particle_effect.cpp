/*
 * Sets up a particle effect's sorting, hangs it under the board folder if it has no parent, and
 * can remove it after a time.
 */
#include "chips/particle_effect.hpp"

#include "board/slot.hpp"
#include "host/node.hpp"
#include "host/render.hpp"

namespace Zarvo {

void ParticleEffect::Awake() {
    ps = node().GetComponentInChildren<host::ParticleSystem>();
    if (ps) ps->sorting = {sortingLayer, sortingOrder};
    // Emission time plus one particle's lifetime lets the last particles finish.
    if (killAfterLifetime && ps)
        StartRoutine(KillAfter(static_cast<double>(ps->duration + ps->startLifetime)));
    if (!node().parent()) {
        if (host::Node* folder = Slot::folder.get()) node().SetParent(folder, true);
    }
}

host::Routine ParticleEffect::KillAfter(double seconds) {
    co_await host::Wait(seconds);
    node().Destroy();
}

}  // namespace Zarvo
