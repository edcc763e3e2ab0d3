#pragma once

#include "host/input_event.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace host {

class Scene;

/// Drives a scene with no window: fixed 1/60 s steps as fast as the CPU allows, input from
/// queued events (a bot or a replay), and a record of every event applied.
class HeadlessLoop {
  public:
    explicit HeadlessLoop(Scene& scene, float frameSeconds = 1.0f / 60.0f);

    /// Queues an event for the frame it names (events for past frames apply next frame).
    void Queue(InputEvent event);
    /// Queues an event for the next frame.
    void QueueNow(InputEvent::Kind kind, Vector2 position, int finger = 0);

    /// One frame: apply this frame's events, step the scene, clear the per-frame input edges.
    void Step();
    void Run(int frames);
    /// Steps until `done` holds (checked before each frame) or `maxFrames` ran; true if done.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    /// The number of the frame the next Step runs.
    std::uint64_t nextFrame() const;
    const std::vector<InputEvent>& applied() const { return applied_; }

  private:
    Scene& scene_;
    float frameSeconds_;
    std::vector<InputEvent> pending_;  ///< sorted by frame, stable
    std::vector<InputEvent> applied_;
};

}  // namespace host
