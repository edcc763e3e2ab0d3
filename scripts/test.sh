#!/usr/bin/env bash
# Installs what is missing, builds with address and undefined-behaviour sanitizers,
# runs every test, soaks every level and fuzzes every parser, then checks that the release
# build (game, tests, benchmarks) compiles cleanly with warnings as errors; then builds the browser version and tests it in
# headless Chromium and under node against the release game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake --preset asan -DMATCH3_WERROR=ON
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# Every shipped level with two seeds and both bots on the sanitizer build, the board checked
# every frame; then each parser fuzzed for 30 s on a corpus seeded from content/.
bash scripts/soak.sh 2
bash scripts/fuzz.sh 30

cmake --preset release -DMATCH3_WERROR=ON
cmake --build --preset release -j "$jobs"
cmake --build --preset release --target format-check
# The shipped recordings play back to the state they recorded in the release build as well
# (the sanitizer build's tests played them above).
for recording in tests/replays/*.replay; do
  build/release/src/app/match3 play --replay "$recording" --headless > /dev/null
done

# The browser build (its libraries cached outside the checkout), played by touch in headless
# Chromium at a phone's size, and its headless bot against the release game's.
bash scripts/web.sh build
bash tests/web/run.sh --native build/release/src/app/match3
echo "all tests passed; release build clean; browser build tested"
