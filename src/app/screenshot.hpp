#pragma once

#include "app/command_line.hpp"
#include "app/window_runner.hpp"

namespace app {

/// `match3 screenshot`: builds the scene with no display (SDL's dummy video driver, silent
/// audio, saves in memory unless --data-dir is given), steps `options.frames` frames of 1/60 s
/// of game time, draws the last one with SDL's software renderer into a picture of
/// `options.width` x `options.height` pixels and writes it to `options.out` as a PNG. The
/// same options give the same bytes. Returns the process exit status.
int RunScreenshot(const Options& options, const SceneBuilder& build);

}  // namespace app
