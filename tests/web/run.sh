#!/usr/bin/env bash
# The browser tests: the page in headless Chromium at a phone's size, played by touch, and
# the headless bot under node against the native game. Installs what it needs (Debian's
# chromium, npm's playwright-core into a cache outside the checkout) and fails, never skips,
# when either is missing afterwards.
#
#   bash tests/web/run.sh [--native PATH] [--shots DIR]
#   bash tests/web/run.sh --measure        the budgets instead (scripts/measure-web.sh)
#
# Needs build/web/ and build/wasm/ (bash scripts/web.sh build) and a native match3
# (default: build/release/src/app/match3). Screenshots go to DIR (default
# build/web-shots/).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

native="$root/build/release/src/app/match3"
shots="$root/build/web-shots"
measure=0
while [ $# -gt 0 ]; do
  case "$1" in
    --measure) measure=1; shift ;;
    --native) native=$(realpath "$2"); shift 2 ;;
    --shots) shots=$(realpath -m "$2"); shift 2 ;;
    *) echo "web tests: unknown option '$1'" >&2; exit 2 ;;
  esac
done

playwright_version=1.66.1
modules="${MATCH3_WEB_CACHE:-$HOME/.cache/match3-web}/node/playwright-core-$playwright_version"
if ! command -v chromium >/dev/null; then
  [ "$(id -u)" -eq 0 ] || { echo "web tests: chromium is missing; run as root: apt-get install chromium" >&2; exit 1; }
  apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends chromium >/dev/null
fi
if [ ! -f "$modules/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$modules"
  # The browser is Debian's: playwright-core downloads none.
  (cd "$modules" && npm install --no-audit --no-fund --silent "playwright-core@$playwright_version" >/dev/null)
fi
command -v chromium >/dev/null || { echo "web tests: chromium is still missing" >&2; exit 1; }
[ -f "$modules/node_modules/playwright-core/package.json" ] ||
  { echo "web tests: playwright-core is still missing from $modules" >&2; exit 1; }
for f in build/web/index.html build/web/index.wasm build/wasm/src/app/match3.js; do
  [ -f "$root/$f" ] || { echo "web tests: no $f; run bash scripts/web.sh build first" >&2; exit 1; }
done
[ "$measure" -eq 1 ] || [ -x "$native" ] || { echo "web tests: no native game at $native" >&2; exit 1; }

mkdir -p "$shots"
export MATCH3_NATIVE="$native" MATCH3_SHOTS="$shots" MATCH3_ROOT="$root"
export NODE_PATH="$modules/node_modules"
if [ "$measure" -eq 1 ]; then
  exec node "$root/tests/web/measure.mjs"
fi
# node's own test runner; one file at a time, since the page test owns a browser.
exec node --test --test-concurrency=1 "$root/tests/web/"*.test.mjs
