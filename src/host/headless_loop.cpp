/*
 * Runs a scene frame by frame, applying queued events to the shared Input before each scene step.
 * Queue keeps the pending events in frame order; Step takes the due ones from the front and
 * records them.
 */
#include "host/headless_loop.hpp"

#include "host/scene.hpp"

#include <algorithm>

namespace host {

HeadlessLoop::HeadlessLoop(Scene& scene, float frameSeconds)
    : scene_(scene), frameSeconds_(frameSeconds) {}

std::uint64_t HeadlessLoop::nextFrame() const {
    return scene_.time().frameCount + 1;
}

void HeadlessLoop::Queue(InputEvent event) {
    // Inserts behind events of the same frame, so those apply in queueing order: into frames 3, 5,
    // 5 another 5 goes last and a 4 goes at index 1.
    auto at =
        std::upper_bound(pending_.begin(), pending_.end(), event.frame,
                         [](std::uint64_t frame, const InputEvent& e) { return frame < e.frame; });
    pending_.insert(at, event);
}

void HeadlessLoop::QueueNow(InputEvent::Kind kind, Vector2 position, int finger) {
    Queue({nextFrame(), kind, position, finger});
}

void HeadlessLoop::Step() {
    Input& input = Input::Get();
    const std::uint64_t frame = nextFrame();
    std::size_t used = 0;
    while (used < pending_.size() && pending_[used].frame <= frame) {
        InputEvent e = pending_[used++];
        // A late event is recorded under the frame it really ran in.
        e.frame = frame;
        ApplyInputEvent(input, e);
        applied_.push_back(e);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    scene_.Step(frameSeconds_);
    input.EndFrame();
}

void HeadlessLoop::Run(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

bool HeadlessLoop::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

}  // namespace host
