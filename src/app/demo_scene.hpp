#pragma once

#include "app/command_line.hpp"
#include "app/window_runner.hpp"

#include <filesystem>
#include <string>

namespace host {
class Scene;
}

namespace app {

/// A still-life of the game drawn from sprites alone: a 9 x 9 board with holes, walls and an
/// outline, chips of all six colours, every power-up, the blockers, jelly and jam, a sugar
/// drop over its exit, a lightning bolt, a spark burst, a rising score bubble, a HUD and a
/// booster row. It moves (pulse, flicker, sparks) so the frame loop has work. Lets the
/// renderer and the art be judged before the game's own board exists.
void BuildDemoScene(host::Scene& scene);

/// Every sprite of `spritesFolder` on a labelled grid, at its own aspect, with a few
/// tinted variants (shells and coloured power-ups) at the end.
void BuildSpriteSheetScene(host::Scene& scene, const std::filesystem::path& spritesFolder);

/// The builder for `options`: the sprite sheet or the demo board.
SceneBuilder DemoSceneFor(const Options& options);

}  // namespace app
