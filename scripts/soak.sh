#!/usr/bin/env bash
# Plays every shipped level with seeds 1..SEEDS (default 2) and both bots, headless, with the
# board's bookkeeping checked every frame (--check-invariants), on the sanitizer build: any
# broken board, stalled play, sanitizer report or crash fails the run. Plays run on every
# core at once.
#   bash scripts/soak.sh [SEEDS]      MATCH3_SOAK_EXE=FILE (default build/asan/src/app/match3),
#                                     MATCH3_SOAK_JOBS=N plays at once (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-2}
exe=${MATCH3_SOAK_EXE:-build/asan/src/app/match3}
jobs=${MATCH3_SOAK_JOBS:-$(nproc)}
levels=$(find content/levels -maxdepth 1 -name '[0-9]*.json' | wc -l)
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export exe log

play() {
  local level=$1 seed=$2 bot=$3 out="$log/$1-$2-$3"
  if ! "$exe" play --level "$level" --headless --bot "$bot" --seed "$seed" --check-invariants \
      --content content >"$out.json" 2>"$out.err"; then
    echo "soak: level $level seed $seed $bot failed: $(cat "$out.json") $(tail -20 "$out.err")" >&2
    return 1
  fi
}
export -f play

start=$(date +%s)
status=0
for level in $(seq 1 "$levels"); do
  for seed in $(seq 1 "$seeds"); do
    for bot in greedy random; do echo "$level $seed $bot"; done
  done
done | xargs -P "$jobs" -n 3 bash -c 'play "$@"' _ || status=1
plays=$(ls "$log"/*.json | wc -l)
won=$(cat "$log"/*.json | grep -c '"won": true' || true)
echo "soak: $plays plays of $levels levels ($seeds seeds, greedy and random), $won won," \
  "$(($(date +%s) - start)) s, $([ $status = 0 ] && echo 'no fault' || echo 'FAULTS above')"
exit $status
