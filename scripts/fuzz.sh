#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) and runs
# each for SECONDS (default 30) on a corpus seeded from the shipped content; fails on any
# finding (crash, sanitizer report, leak, timeout, out of memory). Findings are kept in
# BUILD/findings/.
#   bash scripts/fuzz.sh [SECONDS]     MATCH3_FUZZ_BUILD=DIR (default build/fuzz),
#                                      MATCH3_FUZZ_JOBS=N targets at once (default 2),
#                                      MATCH3_BUILD_JOBS=N compile jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=${MATCH3_FUZZ_BUILD:-build/fuzz}
jobs=${MATCH3_FUZZ_JOBS:-2}
targets=(fuzz_level_file fuzz_tables fuzz_profile_store fuzz_language_file fuzz_replay_file)

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMATCH3_FUZZ=ON -DMATCH3_TESTS=OFF -DMATCH3_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz -j "${MATCH3_BUILD_JOBS:-$(nproc)}"

# Seed corpora, made afresh from content/ each run (the corpora's own finds stay beside them).
seeds="$build/seeds"
rm -rf "$seeds" && mkdir -p "$seeds"/{fuzz_level_file,fuzz_tables,fuzz_profile_store,fuzz_language_file,fuzz_replay_file}
cp content/levels/*.json "$seeds/fuzz_level_file/"
cp content/languages/*.xml content/languages/languages.json "$seeds/fuzz_language_file/"
cp fuzz/seeds/replay-* "$seeds/fuzz_replay_file/"
# The recordings the tests play back, where there are some, are replays of real games.
if compgen -G 'tests/replays/*.replay' >/dev/null; then cp tests/replays/*.replay "$seeds/fuzz_replay_file/"; fi
cp fuzz/seeds/profile-* "$seeds/fuzz_profile_store/"
# A table's first byte picks its reader (see fuzz/fuzz_tables.cpp), in this order.
tables=(chips.json blocks.json project_parameters.json combinations.json mixes.json store.json
  billing/sandbox.json spin_wheel.json map/chapters.json app_services.json profile.json
  sounds/recipes.json)
for i in "${!tables[@]}"; do
  { printf "\\x$(printf %02x "$i")"; cat "content/${tables[$i]}"; } >"$seeds/fuzz_tables/$i.json"
done

findings="$build/findings"
mkdir -p "$findings"
run() {
  local target=$1 corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  # -max_len: room for the deep nesting and long rows that once broke the readers.
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=32768 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$corpus" "$seeds/$target" >"$build/$target.log" 2>&1; then
    echo "$target: $(grep -E '^stat::number_of_executed_units' "$build/$target.log" | awk '{print $2}') runs, $(ls "$corpus" | wc -l) in the corpus, no finding"
  else
    echo "$target: FINDING, see $build/$target.log and $findings/" >&2
    tail -40 "$build/$target.log" >&2
    return 1
  fi
}
export -f run
export build seconds seeds findings
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}' || status=1
exit $status
