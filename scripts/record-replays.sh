#!/usr/bin/env bash
# Makes the shipped recordings in tests/replays/ again, with the release build, from the
# content as it stands. Every build must play each back to the state it recorded (the
# ShippedRecordings test and scripts/test.sh check it), so run this after a change to
# content/ (a level, a table, a phrase: anything the recordings' content version covers).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release > /dev/null
cmake --build --preset release -j "$(nproc)" --target match3 app_tests
game=build/release/src/app/match3
out=tests/replays
mkdir -p "$out"
rm -f "$out"/*.replay

# Plays without a window: a bot's swaps and boosters at their frames.
"$game" play --headless --level 3 --bot greedy --seed 7 --record "$out/play-level-03-greedy.replay" > /dev/null
"$game" play --headless --level 14 --bot random --seed 3 --boosters --record "$out/play-level-14-random-boosters.replay" > /dev/null
"$game" play --headless --level 27 --bot greedy --seed 2 --startup-boosters bombs,ladybird --record "$out/play-level-27-startup-boosters.replay" > /dev/null

# Window games: the whole scene with its pages. A game played by mouse drags (the window
# test's), and the greedy bot's level 2 watched in a window (SDL's dummy video driver, no
# display needed; it runs at the game's own pace, about a minute).
MATCH3_KEEP_RECORDING="$PWD/$out/window-level-01-mouse.replay" \
  build/release/tests/app_tests --gtest_filter='RecordingWindowTest.AGamePlayedByMouseDrags*' > /dev/null
data=$(mktemp -d)
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$game" play --level 2 --bot greedy --seed 4 --data-dir "$data" --record "$out/window-level-02-greedy.replay" > /dev/null 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  [ -f "$out/window-level-02-greedy.replay" ] && break
  sleep 1
done
kill "$pid" 2> /dev/null || true
wait "$pid" 2> /dev/null || true
rm -rf "$data"
[ -f "$out/window-level-02-greedy.replay" ] || { echo "the bot's window game was not recorded" >&2; exit 1; }

for f in "$out"/*.replay; do
  "$game" play --replay "$f" --headless > /dev/null
done
ls -l "$out"
