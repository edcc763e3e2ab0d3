#pragma once

#include "host/component.hpp"
#include "host/math.hpp"

namespace Zarvo {

/// A decoration's endless motion on real time (it keeps moving while the game is frozen): a
/// sway or spin of its rotation, a pulse of its width and height, a bob of its place, each a
/// sine around the values it had when it was made (angles of the sines in radians, rotation
/// in degrees).
class LinearAnimatior : public host::Component {
  public:
    bool rotZ = false;
    float rotZampl = 0.0f;
    float rotZfreq = 1.0f;
    float rotZoffset = 0.0f;
    float rotZphase = 0.0f;
    /// Degrees per second added on top of the sway: a steady spin.
    float rotZvelocity = 0.0f;

    bool sizeX = false;
    float sizeXampl = 0.0f;
    float sizeXfreq = 1.0f;
    float sizeXphase = 0.0f;
    float sizeXoffset = 1.0f;

    bool sizeY = false;
    float sizeYampl = 0.0f;
    float sizeYfreq = 1.0f;
    float sizeYphase = 0.0f;
    float sizeYoffset = 1.0f;

    bool posX = false;
    float posXampl = 0.0f;
    float posXfreq = 1.0f;
    float posXoffset = 1.0f;

    bool posY = false;
    float posYampl = 0.0f;
    float posYfreq = 1.0f;
    float posYoffset = 1.0f;

    /// The pose being written.
    host::Vector3 z;

    /// Takes the node's present scale, rotation and place as the middle of each motion.
    void Recalculate();

    void Awake() override { Recalculate(); }
    void Update() override;

  private:
    float elapsed_ = 0.0f;
};

}  // namespace Zarvo
