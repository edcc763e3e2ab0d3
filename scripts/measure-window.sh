#!/usr/bin/env bash
# Measures the windowed game under Xvfb at 720x1280: time from launch to the first frame on
# screen, memory on a full 9 x 9 board, and CPU seconds (the game's plus the X server's) over
# an idle stretch on that board and over a stretch of scripted drags; then the same start and
# idle figures for a returning player, whose game opens on the level map. Each figure is the
# median of several runs.
#
# With --peer gweled it measures Debian's gweled (a GTK match-three game; `apt-get install
# gweled`, for comparison only) the same way: each game on a fresh Xvfb of the same size, the
# game and its X server held to the same two cores, software drawing on both, the same
# matching swaps every 0.5 s on both (read off the screen: scripts/find_swap.py classifies the
# cells of a screenshot and picks a swap that makes three in a line, xdotool drags it), the
# two games taking turns to go first; it prints the medians side by side with their ratios.
#
#   bash scripts/measure-window.sh [--binary PATH] [--content DIR] [--runs N] [--seconds S]
#                                  [--shots DIR] [--peer gweled] [--cores LIST]
#                                  [--play-seconds S]
#
# --binary   the match3 to measure (default: build/release/src/app/match3)
# --content  the content folder it is built for (default: content/)
# --runs     launches to take the median of (default 3)
# --seconds  length of the idle and of the play stretch (default 20)
# --shots    also save a picture of the screen after each play stretch into DIR
# --peer     measure against gweled (default runs 5); the table's figures, then the ratios
# --cores    with --peer, the two cores both games and their X servers are held to (default 2,3)
# --play-seconds  with --peer, the whole play stretch; CPU is taken over its first --seconds,
#            memory after --seconds and at its end (default 60)
#
# Tools: Xvfb and xdotool (imagemagick's import for --shots); scripts/install-deps.sh
# installs them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

binary="$root/build/release/src/app/match3"
content="$root/content"
runs=""
seconds=20
shots=""
peer=""
cores="2,3"
play_seconds=60
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary=$(realpath "$2"); shift 2 ;;
    --content) content=$(realpath "$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --shots) shots=$(realpath -m "$2"); shift 2 ;;
    --peer) peer=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --play-seconds) play_seconds=$2; shift 2 ;;
    *) echo "measure-window: unknown option '$1'" >&2; exit 2 ;;
  esac
done

case "$peer" in
  "") runs=${runs:-3} ;;
  gweled) runs=${runs:-5} ;;
  *) echo "measure-window: --peer knows only gweled, not '$peer'" >&2; exit 2 ;;
esac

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

# The first display from :140 up that no X server holds (other people's servers run on this
# machine too: a game drawn on one of theirs would be measured there, and clicked on there).
free_display() {
  local n=140
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$(( n + 1 )); done
  echo ":$n"
}
# Waits until the X server just started (xvfb_pid) answers on display $1 and makes it DISPLAY.
wait_for_x() {
  for _ in $(seq 1 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "measure-window: Xvfb could not start on $1" >&2; exit 1; }
    DISPLAY=$1 xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.05
  done
  export DISPLAY=$1
}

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

if [ -n "$peer" ]; then
  for tool in import python3 taskset; do
    command -v "$tool" >/dev/null || { echo "measure-window: $tool is missing" >&2; exit 1; }
  done
  gweled=$(command -v gweled || echo /usr/games/gweled)
  [ -x "$gweled" ] || { echo "measure-window: gweled is missing (apt-get install -y gweled)" >&2; exit 1; }
  finder="$root/scripts/find_swap.py"

  # Starts an X server held to the cores on a display nobody else uses; sets xvfb_pid and
  # DISPLAY.
  start_x() {
    local display
    display=$(free_display)
    taskset -c "$cores" Xvfb "$display" -screen 0 "${width}x${height}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    wait_for_x "$display"
  }
  stop() {
    kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; game_pid=""
    kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""
  }
  rss_of() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status"; }
  game_ticks() { cpu_ticks "$game_pid"; }

  # Where each game's board is on the screen, as find_swap.py takes it: left top cell columns
  # rows. match3's measured 9 x 9 level at 720 x 1280 (see drag above); gweled's 8 x 8 board of
  # 48-pixel gems under its menu bar, its window at the screen's corner (check with --shots).
  board_match3="$board_left $board_top $cell 9 9"
  board_gweled="0 27 48 8 8"

  # Drags the swap "column row direction" on a board "left top cell ...".
  drag_on() {  # board-left board-top cell column row direction
    local x=$(( $1 + $4 * $3 + $3 / 2 )) y=$(( $2 + $5 * $3 + $3 / 2 )) dx=0 dy=0
    case $6 in 0) dx=1 ;; 1) dx=-1 ;; 2) dy=1 ;; 3) dy=-1 ;; esac
    xdotool mousemove "$x" "$y" mousedown 1
    for step in 1 2 3 4; do
      sleep 0.02
      xdotool mousemove $(( x + dx * $3 * step / 4 )) $(( y + dy * $3 * step / 4 ))
    done
    xdotool mouseup 1
  }

  # Plays the game on the screen for $2 seconds: every 0.5 s a screenshot, a matching swap
  # found on it (board $1) and dragged. Takes the CPU of the game and of both over the first
  # --seconds, and the memory then and at the end; counts the swaps that matched.
  play_swaps() {
    local board=$1 length=$2 t0 tick=0 swap found=0 tried=0
    local g0 b0
    g0=$(game_ticks); b0=$(both_ticks)
    t0=$(date +%s.%N)
    while :; do
      local now
      alive || return 1
      now=$(date +%s.%N)
      if [ -z "${cpu_game:-}" ] && awk -v n="$now" -v t="$t0" -v s="$seconds" 'BEGIN { exit !(n - t >= s) }'; then
        cpu_game=$(seconds_of $(( $(game_ticks) - g0 )))
        cpu_both=$(seconds_of $(( $(both_ticks) - b0 )))
        rss_short=$(rss_of)
      fi
      awk -v n="$now" -v t="$t0" -v s="$length" 'BEGIN { exit !(n - t >= s) }' && break
      import -window root -depth 8 "ppm:$work/screen.ppm"
      # shellcheck disable=SC2086
      swap=$(python3 "$finder" "$work/screen.ppm" $board "$tick")
      tried=$(( tried + 1 ))
      [ "${swap##* }" = match ] && found=$(( found + 1 ))
      # shellcheck disable=SC2086
      set -- $board
      # shellcheck disable=SC2086
      drag_on "$1" "$2" "$3" ${swap% *}
      tick=$(( tick + 1 ))
      # The next swap half a second after this one began.
      local next wait
      next=$(awk -v t="$t0" -v k="$tick" 'BEGIN { printf "%.3f", t + k * 0.5 }')
      wait=$(awk -v a="$next" -v b="$(date +%s.%N)" 'BEGIN { d = a - b; printf "%.3f", (d > 0 ? d : 0) }')
      sleep "$wait"
    done
    alive || return 1
    rss_long=$(rss_of)
    matched="$found/$tried"
  }

  alive() { kill -0 "$game_pid" 2>/dev/null; }
  # Says why a run is taken again and clears up after a game that ended on its own.
  died() {  # name run log
    echo "measure-window: $1 ended by itself in run $2; that run is taken again" >&2
    tail -n 5 "$3" >&2 || true
    stop
    return 1
  }

  # One run of match3: launch, its board, idle, play. Returns 1 (nothing recorded) when the
  # game ended by itself.
  run_match3() {  # run
    start_x
    # A first run each time (straight into level 1), on content the game has checked before:
    # the check is paid at the first start after a change, not at every launch.
    mkdir -p "$work/data"
    find "$work/data" -mindepth 1 ! -name content-checked.txt -delete
    start=$(date +%s.%N)
    SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software taskset -c "$cores" "$binary" \
      --content "$work/content" --data-dir "$work/data" --log-first-frame >"$work/out" 2>"$work/err" &
    game_pid=$!
    for _ in $(seq 1 400); do
      grep -q "first frame presented at" "$work/out" && break
      alive || { died match3 "$1" "$work/err"; return 1; }
      sleep 0.005
    done
    shown=$(sed -n 's/^first frame presented at //p' "$work/out")
    [ -n "$shown" ] || { echo "measure-window: match3 never drew" >&2; cat "$work/err" >&2; exit 1; }
    local first rss idle before
    first=$(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.3f", b - a }')
    # A first run goes straight into level 1; the camera slides in and the board settles.
    sleep 8
    alive || { died match3 "$1" "$work/err"; return 1; }
    rss=$(rss_of)
    before=$(both_ticks)
    sleep "$seconds"
    alive || { died match3 "$1" "$work/err"; return 1; }
    idle=$(seconds_of $(( $(both_ticks) - before )))
    cpu_game=""
    play_swaps "$board_match3" "$play_seconds" || { died match3 "$1" "$work/err"; return 1; }
    m_first+=("$first"); m_rss+=("$rss"); m_idle+=("$idle")
    m_play+=("$cpu_game"); m_play_both+=("$cpu_both"); m_rss_play+=("$rss_short"); m_rss_long+=("$rss_long")
    [ -n "$shots" ] && import -window root "$shots/match3-run$1.png"
    echo "run $1 match3: first frame $first s, RSS $rss MiB, idle $idle s, play ${cpu_game} s (with X ${cpu_both} s), RSS after play ${rss_short} / ${rss_long} MiB, swaps that matched $matched" >&2
    stop
  }

  # One run of gweled the same way. Its first frame is its window on the screen (it prints
  # no time of its own); its welcome page's "Endless" game is the board (no end to the game).
  run_gweled() {  # run
    start_x
    rm -rf "$work/home" && mkdir -p "$work/home"
    # No sound card on a build machine: ALSA's null device takes its sounds.
    printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$work/home/.asoundrc"
    start=$(date +%s.%N)
    HOME="$work/home" taskset -c "$cores" "$gweled" >"$work/gout" 2>&1 &
    game_pid=$!
    local window=""
    for _ in $(seq 1 400); do
      window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | tail -n 1) && [ -n "$window" ] && break
      alive || { died gweled "$1" "$work/gout"; return 1; }
      sleep 0.005
    done
    shown=$(date +%s.%N)
    [ -n "$window" ] || { echo "measure-window: gweled never showed" >&2; exit 1; }
    local first rss idle before
    first=$(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.3f", b - a }')
    sleep 1
    xdotool mousemove 60 330 click 1
    sleep 7
    alive || { died gweled "$1" "$work/gout"; return 1; }
    rss=$(rss_of)
    before=$(both_ticks)
    sleep "$seconds"
    alive || { died gweled "$1" "$work/gout"; return 1; }
    idle=$(seconds_of $(( $(both_ticks) - before )))
    cpu_game=""
    play_swaps "$board_gweled" "$play_seconds" || { died gweled "$1" "$work/gout"; return 1; }
    g_first+=("$first"); g_rss+=("$rss"); g_idle+=("$idle")
    g_play+=("$cpu_game"); g_play_both+=("$cpu_both"); g_rss_play+=("$rss_short"); g_rss_long+=("$rss_long")
    [ -n "$shots" ] && import -window root "$shots/gweled-run$1.png"
    echo "run $1 gweled: first frame $first s, RSS $rss MiB, idle $idle s, play ${cpu_game} s (with X ${cpu_both} s), RSS after play ${rss_short} / ${rss_long} MiB, swaps that matched $matched" >&2
    stop
  }

  # A run taken again at most twice when its game ended by itself.
  run_game() {  # game run
    local attempt
    for attempt in 1 2 3; do
      "run_$1" "$2" && return 0
    done
    echo "measure-window: $1 ended by itself three times in run $2" >&2
    exit 1
  }

  m_first=(); m_rss=(); m_idle=(); m_play=(); m_play_both=(); m_rss_play=(); m_rss_long=()
  g_first=(); g_rss=(); g_idle=(); g_play=(); g_play_both=(); g_rss_play=(); g_rss_long=()
  for run in $(seq 1 "$runs"); do
    # Taking turns to go first, so a machine that grows busier or quieter over a run weighs
    # on both alike.
    if [ $(( run % 2 )) -eq 1 ]; then
      run_game match3 "$run"; run_game gweled "$run"
    else
      run_game gweled "$run"; run_game match3 "$run"
    fi
  done

  row() {  # label unit match3-values... -- gweled-values...
    local label=$1 unit=$2 m g
    shift 2
    local mine=() theirs=() side=m
    for v in "$@"; do
      if [ "$v" = -- ]; then side=g; continue; fi
      if [ $side = m ]; then mine+=("$v"); else theirs+=("$v"); fi
    done
    m=$(printf '%s\n' "${mine[@]}" | median)
    g=$(printf '%s\n' "${theirs[@]}" | median)
    awk -v l="$label" -v u="$unit" -v m="$m" -v g="$g" \
      'BEGIN { printf "| %s | %s %s | %s %s | %.2f |\n", l, m, u, g, u, (g > 0 ? m / g : 0) }'
  }
  echo "match3 and gweled under Xvfb ${width}x${height}, each with its X server on cores $cores, median of $runs alternating runs:"
  echo
  echo "| figure | match3 | gweled | ratio |"
  echo "|---|---|---|---|"
  row "launch to first frame" s "${m_first[@]}" -- "${g_first[@]}"
  row "resident memory, board showing" MiB "${m_rss[@]}" -- "${g_rss[@]}"
  row "resident memory after ${seconds} s of play" MiB "${m_rss_play[@]}" -- "${g_rss_play[@]}"
  row "resident memory after ${play_seconds} s of play" MiB "${m_rss_long[@]}" -- "${g_rss_long[@]}"
  row "CPU, ${seconds} s idle, game + X server" s "${m_idle[@]}" -- "${g_idle[@]}"
  row "CPU, ${seconds} s of play, game" s "${m_play[@]}" -- "${g_play[@]}"
  row "CPU, ${seconds} s of play, game + X server" s "${m_play_both[@]}" -- "${g_play_both[@]}"
  exit 0
fi

first=()
rss=()
idle=()
play=()
map_first=()
map_idle=()
for run in $(seq 1 "$runs"); do
  display=$(free_display)
  Xvfb "$display" -screen 0 "${width}x${height}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  wait_for_x "$display"

  # A first run on content the game has checked before (see run_match3).
  mkdir -p "$work/data"
  find "$work/data" -mindepth 1 ! -name content-checked.txt -delete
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
  cp "$work/data/content-checked.txt" "$work/returning/" 2>/dev/null || true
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
