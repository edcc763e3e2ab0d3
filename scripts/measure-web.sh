#!/usr/bin/env bash
# Measures the browser build against its budgets in headless Chromium at 390 x 844 with
# touch: first frame within 1.5 s of navigation, at most 2 MiB over the wire gzip'd, no frame
# longer than 50 ms in the first 10 s of a level. Builds the page first (scripts/web.sh
# build); fails when a figure is over its budget.
#
#   bash scripts/measure-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh build
bash tests/web/run.sh --measure
