#!/usr/bin/env bash
# Measures the windowed game under Xvfb at 720x1280: time from launch to the first frame on
# screen, memory on a full 9 x 9 board, and CPU seconds (the game's plus the X server's) over
# an idle stretch on that board and over a stretch of scripted drags; then the same start and
# idle figures for a returning player, whose game opens on the level map. Each figure is the
# median of several runs.
#
#   bash scripts/measure-window.sh [--binary PATH] [--content DIR] [--runs N] [--seconds S]
#                                  [--shots DIR]
#
# --binary   the match3 to measure (default: build/release/src/app/match3)
# --content  the content folder it is built for (default: content/)
# --runs     launches to take the median of (default 3)
# --seconds  length of the idle and of the play stretch (default 20)
# --shots    also save a picture of the screen after each play stretch into DIR
#
# Tools: Xvfb and xdotool (imagemagick's import for --shots); scripts/install-deps.sh
# installs them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

binary="$root/build/release/src/app/match3"
content="$root/content"
runs=3
seconds=20
shots=""
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary=$(realpath "$2"); shift 2 ;;
    --content) content=$(realpath "$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --shots) shots=$(realpath -m "$2"); shift 2 ;;
    *) echo "measure-window: unknown option '$1'" >&2; exit 2 ;;
  esac
done

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "measure-window: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done
if [ -n "$shots" ]; then
  command -v import >/dev/null || { echo "measure-window: import is missing; run scripts/install-deps.sh" >&2; exit 1; }
  mkdir -p "$shots"
fi
[ -x "$binary" ] || { echo "measure-window: no game at $binary (build the release preset first)" >&2; exit 1; }

width=720
height=1280
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The shipped levels are at most 8 x 8; a copy of the content whose first level is a full
# 9 x 9 board makes the board the first run opens as large as a big level's.
cp -r "$content" "$work/content"
cat >"$work/content/levels/001.json" <<'EOF'
{
  "name": "Measured",
  "levelID": 1,
  "colorCount": 5,
  "target": "None",
  "limitation": "Moves",
  "limit": 99,
  "firstStarScore": 100000,
  "secondStarScore": 200000,
  "thirdStarScore": 300000,
  "board": [
    "+ + + + + + + + +",
    ". . . . . . . . .",
    ". . . . . . . . .",
    ". . . . . . . . .",
    ". . . . . . . . .",
    ". . . . . . . . .",
    ". . . . . . . . .",
    ". . . . . . . . .",
    ". . . . . . . . ."
  ]
}
EOF

# utime + stime of a process, in clock ticks (fields 14 and 15 of /proc/PID/stat, counted
# after the command name, which may hold spaces).
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  echo $(( ${12} + ${13} ))
}
both_ticks() { echo $(( $(cpu_ticks "$game_pid") + $(cpu_ticks "$xvfb_pid") )); }
seconds_of() { awk -v t="$1" -v k="$ticks" 'BEGIN { printf "%.2f", t / k }'; }

# Board cells on screen, read off the game's layout at 720 x 1280: a 9 x 9 board of 72-pixel
# cells from x = 34 and y = 491 (check with --shots after a layout change).
cell=72
board_left=34
board_top=491
drag() {  # column row direction(0..3)
  local x=$(( board_left + $1 * cell + cell / 2 )) y=$(( board_top + $2 * cell + cell / 2 ))
  local dx=0 dy=0
  case $3 in 0) dx=1 ;; 1) dx=-1 ;; 2) dy=1 ;; 3) dy=-1 ;; esac
  xdotool mousemove "$x" "$y" mousedown 1
  for step in 1 2 3 4; do
    sleep 0.02
    xdotool mousemove $(( x + dx * cell * step / 4 )) $(( y + dy * cell * step / 4 ))
  done
  xdotool mouseup 1
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# A returning player (the shipped level 1 won) for the map runs: the window then opens on
# the map.
"$binary" play --level 1 --headless --bot greedy --seed 1 --content "$content" \
  --data-dir "$work/returning" | grep -q '"won": true' ||
  { echo "measure-window: the bot lost level 1, so no returning player" >&2; exit 1; }

# Starts the game on data folder $1, waits for its first frame; sets game_pid and `shown`.
launch() {
  start=$(date +%s.%N)
  SDL_AUDIODRIVER=dummy "$binary" --content "$work/content" --data-dir "$1" \
    --log-first-frame >"$work/out" 2>"$work/err" &
  game_pid=$!
  for _ in $(seq 1 400); do
    grep -q "first frame presented at" "$work/out" && break
    kill -0 "$game_pid" 2>/dev/null || { cat "$work/err" >&2; exit 1; }
    sleep 0.01
  done
  shown=$(sed -n 's/^first frame presented at //p' "$work/out")
  [ -n "$shown" ] || { echo "measure-window: the game never drew" >&2; cat "$work/err" >&2; exit 1; }
}

first=()
rss=()
idle=()
play=()
map_first=()
map_idle=()
for run in $(seq 1 "$runs"); do
  display=":$(( 90 + run ))"
  Xvfb "$display" -screen 0 "${width}x${height}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.05
  done
  export DISPLAY=$display

  rm -rf "$work/data"
  launch "$work/data"
  first+=("$(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.3f", b - a }')")

  # A first run goes straight into level 1; let the camera slide in and the board settle.
  sleep 8
  rss+=("$(awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status")")

  before=$(both_ticks)
  sleep "$seconds"
  idle+=("$(seconds_of $(( $(both_ticks) - before )))")

  RANDOM=$run
  before=$(both_ticks)
  end=$(( $(date +%s) + seconds ))
  while [ "$(date +%s)" -lt "$end" ]; do
    drag $(( 1 + RANDOM % 7 )) $(( 1 + RANDOM % 7 )) $(( RANDOM % 4 ))
    sleep 0.3
  done
  play+=("$(seconds_of $(( $(both_ticks) - before )))")
  [ -n "$shots" ] && import -window root "$shots/run$run.png"

  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""

  # The map: a returning player's start, then the map left alone (the next level bouncing).
  rm -rf "$work/data" && cp -r "$work/returning" "$work/data"
  launch "$work/data"
  map_first+=("$(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.3f", b - a }')")
  sleep 3
  before=$(both_ticks)
  sleep "$seconds"
  map_idle+=("$(seconds_of $(( $(both_ticks) - before )))")
  [ -n "$shots" ] && import -window root "$shots/map$run.png"
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""

  kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""
  echo "run $run: first frame ${first[-1]} s, RSS ${rss[-1]} MiB, idle ${idle[-1]} s CPU, play ${play[-1]} s CPU; map: first frame ${map_first[-1]} s, idle ${map_idle[-1]} s CPU" >&2
done

echo "match3 under Xvfb ${width}x${height}, median of $runs runs:"
echo "  launch to first frame   $(printf '%s\n' "${first[@]}" | median) s"
echo "  RSS on a 9 x 9 board    $(printf '%s\n' "${rss[@]}" | median) MiB"
echo "  CPU, ${seconds} s idle          $(printf '%s\n' "${idle[@]}" | median) s (game + X server)"
echo "  CPU, ${seconds} s of drags      $(printf '%s\n' "${play[@]}" | median) s (game + X server)"
echo "  the map: launch to first frame  $(printf '%s\n' "${map_first[@]}" | median) s"
echo "  the map: CPU, ${seconds} s idle     $(printf '%s\n' "${map_idle[@]}" | median) s (game + X server)"
