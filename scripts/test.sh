#!/usr/bin/env bash
# Installs what is missing, builds with address and undefined-behaviour sanitizers,
# runs every test, then checks that the release build (game, tests, benchmarks)
# compiles cleanly with warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake --preset asan -DMATCH3_WERROR=ON
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset release -DMATCH3_WERROR=ON
cmake --build --preset release -j "$jobs"
cmake --build --preset release --target format-check
echo "all tests passed; release build clean"
