#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/random.hpp"
#include "host/routine.hpp"
#include "host/weak.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace host {
class LineRenderer;
class Node;
}  // namespace host

namespace Zarvo {

/// A jagged bolt drawn between two moving objects (colour bombs and hearts to their targets).
/// It follows both ends every frame and re-jitters its bends at most `frequency` times a
/// second; once an end disappears, or on Remove, it freezes its ends, plays
/// "LightningFadeOut" and removes itself. Lives under the board folder.
class Lightning : public host::Component {
  public:
    /// Where the bolt begins and ends; followed every frame.
    host::Weak<host::Node> start;
    host::Weak<host::Node> end;
    /// Intermediate points between the ends.
    std::int32_t bend = 2;
    /// Current offset of each intermediate point (world units), `bend` entries.
    std::vector<host::Vector3> bendPoint;
    /// Colour of the line at both ends.
    host::Color color = host::Color::white();
    std::string sortingLayer = "Effects";
    int sortingOrder = 0;
    host::LineRenderer* line = nullptr;
    /// Current length between the ends, world units.
    float distance = 0.0f;
    /// Game time of the last re-jitter, seconds.
    double lastTime = -100.0;
    /// Re-jitters per second at most.
    float frequency = 20.0f;
    /// Set once the fade-out has begun; the ends stay where they were then.
    bool destroing = false;
    /// The last known ends (world).
    host::Vector3 a;
    host::Vector3 b;

    /// A bolt from the content pool item "Lightning" from `start` to `end` with `bend`
    /// intermediate points (colour bombs use 3, heart branches 0), drawn in `colour`.
    /// nullptr when the pool lacks the item or an end is missing.
    static Lightning* CreateLightning(std::int32_t bend, host::Node* start, host::Node* end,
                                      host::Color colour);

    /// Freezes the ends, waits for any clip playing on the bolt, plays "LightningFadeOut" and
    /// removes the bolt. Runs once per bolt: later calls end at once.
    host::Routine FadeOut();
    /// Starts FadeOut.
    void Remove();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    /// Applies bend, colour and sorting to the line and hangs the bolt under the board.
    void Setup();
    /// Follows the ends, re-jitters when due and lays out the line's points.
    void Trace();

    bool setUp_ = false;
    /// The jitter is cosmetic: it draws from the bolt's own generator so that how long a
    /// bolt shows never changes the game's dice.
    host::Random jitter_;
};

}  // namespace Zarvo
