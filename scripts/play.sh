#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it.
# Arguments are passed to match3, e.g. `scripts/play.sh play --level 1 --headless --bot greedy`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release -DMATCH3_TESTS=OFF -DMATCH3_BENCH=OFF >/dev/null
cmake --build --preset release --target match3
exec ./build/release/src/app/match3 "$@"
