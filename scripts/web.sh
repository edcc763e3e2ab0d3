#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly) into build/web/ and serves that folder on
# 127.0.0.1, printing the address. The libraries are built once and cached outside the
# checkout (scripts/web-deps.sh).
#
#   bash scripts/web.sh [serve] [--port N]   build, then serve on http://127.0.0.1:N/ (8080)
#   bash scripts/web.sh build                build only
#
# MATCH3_WEB_PROFILING=ON keeps the function names in the wasm for the browser's profiler.
# build/web/ is the whole site (index.html, index.js, index.wasm, index.data): copy it to any
# static host. build/wasm/src/app/match3.js is the same game's command line under node.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

mode=serve
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    build | serve) mode=$1; shift ;;
    --port) port=$2; shift 2 ;;
    *) echo "web: unknown argument '$1' (build, serve, --port N)" >&2; exit 2 ;;
  esac
done

prefix=$(bash scripts/web-deps.sh | tail -1)
export NODE_PATH=/usr/share/nodejs
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

# The content the page preloads: the content folder without its notes, and the two DejaVu
# fonts cut down to the letters the game can show (its languages' scripts and the symbols
# its texts use), a sixth of their size. Rewritten only where something changed, so an
# unchanged tree links nothing again.
stage="$root/build/web-stage/content"
python3 - "$root" "$stage" <<'EOF'
import filecmp, os, shutil, subprocess, sys, tempfile
root, stage = sys.argv[1], sys.argv[2]
content = os.path.join(root, "content")
fresh = tempfile.mkdtemp(prefix="match3-stage-")
shutil.copytree(content, os.path.join(fresh, "c"), ignore=shutil.ignore_patterns("*.md"))
fresh_content = os.path.join(fresh, "c")

# Every character a text of the game holds, plus whole blocks for the scripts it ships
# (Latin, Cyrillic) so a player's name or a new phrase still shows.
chars = set()
for folder in (content, os.path.join(root, "src")):
    for dirpath, _, files in os.walk(folder):
        for name in files:
            if name.endswith((".json", ".xml", ".cpp", ".hpp")):
                with open(os.path.join(dirpath, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(f.read())
text_file = os.path.join(fresh, "chars.txt")
with open(text_file, "w", encoding="utf-8") as f:
    f.write("".join(sorted(c for c in chars if ord(c) >= 0x20)))
unicodes = "U+0020-007E,U+00A0-024F,U+0300-036F,U+0400-04FF,U+2000-206F,U+20A0-20CF,U+2100-215F,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2600-26FF,U+2700-27BF,U+FFFD"
fonts = os.path.join(fresh_content, "fonts")
os.makedirs(fonts, exist_ok=True)
for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
    subprocess.run(["pyftsubset", os.path.join("/usr/share/fonts/truetype/dejavu", name),
                    "--text-file=" + text_file, "--unicodes=" + unicodes,
                    "--layout-features=*", "--no-hinting", "--desubroutinize",
                    "--output-file=" + os.path.join(fonts, name)], check=True)

changed = False
def same(a, b):
    return os.path.isfile(b) and filecmp.cmp(a, b, shallow=False)
wanted = set()
for dirpath, _, files in os.walk(fresh_content):
    rel = os.path.relpath(dirpath, fresh_content)
    for name in files:
        src = os.path.join(dirpath, name)
        dst = os.path.normpath(os.path.join(stage, rel, name))
        wanted.add(dst)
        if not same(src, dst):
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copyfile(src, dst)
            changed = True
for dirpath, _, files in os.walk(stage):
    for name in files:
        path = os.path.join(dirpath, name)
        if path not in wanted:
            os.remove(path)
            changed = True
shutil.rmtree(fresh)
stamp = stage + ".stamp"
if changed or not os.path.exists(stamp):
    open(stamp, "w").close()
EOF

emcmake cmake -S "$root" -B "$root/build/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DMATCH3_WEB_STAGE="$stage" -DMATCH3_WERROR=OFF \
  -DMATCH3_WEB_PROFILING="${MATCH3_WEB_PROFILING:-OFF}" >/dev/null
cmake --build "$root/build/wasm" -j "$jobs"

out="$root/build/web"
mkdir -p "$out"
for f in index.html index.js index.wasm index.data; do
  cp "$root/build/wasm/src/app/$f" "$out/$f"
done
bytes=0
for f in "$out"/index.*; do
  bytes=$(( bytes + $(gzip -9 -c "$f" | wc -c) ))
done
echo "web: built $out ($(( bytes / 1024 )) KiB gzip'd over the wire)"

if [ "$mode" = serve ]; then
  echo "web: serving http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
