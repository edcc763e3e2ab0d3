/*
 * Writes the node's pose each frame as sines of the summed unscaled time around the offsets that
 * Recalculate captured.
 */
#include "hud/linear_animatior.hpp"

#include "host/node.hpp"
#include "host/time.hpp"

#include <cmath>

namespace Zarvo {

void LinearAnimatior::Recalculate() {
    const host::Node& n = node();
    sizeXoffset = n.localScale.x;
    sizeYoffset = n.localScale.y;
    rotZoffset = n.localRotation;
    posXoffset = n.localPosition.x;
    posYoffset = n.localPosition.y;
}

void LinearAnimatior::Update() {
    elapsed_ += host::Time::unscaledDeltaTime();
    const float t = elapsed_;
    host::Node& n = node();
    if (rotZ) {
        // This phase is added to the time before the frequency multiplies it, so it counts in
        // seconds; the size phases are plain radians.
        n.localRotation =
            rotZoffset + rotZampl * std::sin(rotZfreq * (rotZphase + t)) + rotZvelocity * t;
    }
    // Starting from the present scale keeps the axes that are switched off.
    z = n.localScale;
    if (sizeX) z.x = sizeXoffset + sizeXampl * std::sin(sizeXphase + sizeXfreq * t);
    if (sizeY) z.y = sizeYoffset + sizeYampl * std::sin(sizeYphase + sizeYfreq * t);
    n.localScale = z;
    z = n.localPosition;
    if (posX) z.x = posXoffset + posXampl * std::sin(posXfreq * t);
    if (posY) z.y = posYoffset + posYampl * std::sin(posYfreq * t);
    n.localPosition = z;
}

}  // namespace Zarvo
