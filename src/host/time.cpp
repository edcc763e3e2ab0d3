/*
 * Forwards each getter to the current scene's clocks, or to a constant fallback when no scene is
 * current.
 */
#include "host/time.hpp"

#include "host/scene.hpp"

namespace host {

namespace {
// Without a scene, timeScale() reads 1 and the others 0.
const FrameTime kStill{};
const FrameTime& Now() {
    return Scene::Current() ? Scene::Current()->time() : kStill;
}
}  // namespace

float Time::deltaTime() {
    return Now().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Now().unscaledDeltaTime;
}
double Time::time() {
    return Now().time;
}
double Time::realtimeSinceStartup() {
    return Now().realtime;
}
std::uint64_t Time::frameCount() {
    return Now().frameCount;
}
float Time::timeScale() {
    return Now().timeScale;
}

void Time::SetTimeScale(float scale) {
    // A negative scale, say -2, is stored as 0.
    if (Scene* s = Scene::Current()) s->time().timeScale = scale < 0.0f ? 0.0f : scale;
}

}  // namespace host
