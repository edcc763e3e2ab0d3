#!/usr/bin/env bash
# Installs the browser build's tools (Debian's emscripten, chromium, fonttools) and builds the
# libraries the game links (SDL2, freetype, SDL2_image, SDL2_ttf, SDL2_mixer, pugixml) for
# WebAssembly from Debian's own source packages: emscripten's "ports" would download them
# from elsewhere, which these machines cannot reach.
#
# The built prefix is kept outside the checkout, under ~/.cache/match3-web/<key>/, keyed by
# emscripten's version, the source packages' versions and this script, so a second run (or
# another clone) reuses it. Prints the prefix's path as its last line.
#
#   bash scripts/web-deps.sh [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    *) echo "web-deps: unknown option '$1'" >&2; exit 2 ;;
  esac
done

say() { echo "web-deps: $*" >&2; }

# The tools: apt for the packages, npm's playwright-core comes with the browser test.
packages=(emscripten chromium fonttools dpkg-dev cmake ninja-build nlohmann-json3-dev
  fonts-dejavu-core gzip python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    say "missing packages: ${missing[*]}; run as root: apt-get install ${missing[*]}"
    exit 1
  fi
  say "installing ${missing[*]}"
  apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's emcc loads its JavaScript modules from Debian's node folder, which another node
# on the PATH (nodesource's) does not search.
export NODE_PATH=/usr/share/nodejs

# deb-src lines for the suites the machine already uses, so `apt-get source` finds the
# libraries' sources at the versions the native build links.
src_list=/etc/apt/sources.list.d/match3-web-src.sources
sources=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer pugixml)
version_of() { apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1; }
if [ -z "$(version_of libsdl2)" ]; then
  if [ ! -f "$src_list" ]; then
    [ "$(id -u)" -eq 0 ] || { say "no deb-src lines; run as root once"; exit 1; }
    found=0
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
      sed 's/^Types: deb$/Types: deb-src/' "$f" >>"$src_list"
      echo >>"$src_list"
      found=1
    done
    if [ "$found" -eq 0 ] && [ -f /etc/apt/sources.list ]; then
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"${src_list%.sources}.list"
      rm -f "$src_list"
    fi
  fi
  say "reading the source package lists"
  apt-get update >/dev/null
fi

emcc_version=$(emcc --version 2>/dev/null | head -1)
key_text="$emcc_version"
for s in "${sources[@]}"; do
  v=$(version_of "$s")
  [ -n "$v" ] || { say "no source package $s"; exit 1; }
  key_text+=" $s=$v"
done
key_text+=" $(sha256sum "$root/scripts/web-deps.sh" | cut -c1-16)"
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
cache="${MATCH3_WEB_CACHE:-$HOME/.cache/match3-web}/$key"
prefix="$cache/prefix"
if [ -f "$prefix/.complete" ]; then
  say "libraries cached in $prefix"
  echo "$prefix"
  exit 0
fi

say "building the libraries for WebAssembly into $prefix ($key_text)"
rm -rf "$cache"
mkdir -p "$cache/src" "$prefix"
started=$(date +%s)

cd "$cache/src"
for s in "${sources[@]}"; do
  apt-get source --only-source --download-only -q "$s=$(version_of "$s")" >/dev/null 2>&1 ||
    apt-get source --download-only -q "$s" >/dev/null
done
for dsc in *.dsc; do
  dpkg-source --no-check -x "$dsc" >/dev/null
done
dir_of() { find . -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# Every library: static, position-dependent, built with the flags the game uses.
cmake_lib() {  # source-dir build-name cmake-options...
  local src=$1 name=$2
  shift 2
  emcmake cmake -S "$src" -B "build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"build-$name.log" 2>&1 ||
    { tail -40 "build-$name.log" >&2; exit 1; }
  cmake --build "build-$name" -j "$jobs" >>"build-$name.log" 2>&1 ||
    { tail -40 "build-$name.log" >&2; exit 1; }
  cmake --install "build-$name" >>"build-$name.log" 2>&1 || { tail -40 "build-$name.log" >&2; exit 1; }
  say "$name built ($(( $(date +%s) - started )) s)"
}

# SDL2 without threads: the browser build runs everything on the page's main thread.
cmake_lib "$(dir_of libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
cmake_lib "$(dir_of freetype)" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# SVG through SDL_image's own loader; no outside image libraries.
cmake_lib "$(dir_of libsdl2-image)" sdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON
cmake_lib "$(dir_of libsdl2-ttf)" sdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
# Every sound is synthesised: no codecs.
cmake_lib "$(dir_of libsdl2-mixer)" sdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF
cmake_lib "$(dir_of pugixml)" pugixml -DPUGIXML_BUILD_TESTS=OFF
# nlohmann-json is headers only: the system's copy serves both builds.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

rm -rf "$cache/src"
touch "$prefix/.complete"
say "libraries built in $(( $(date +%s) - started )) s"
echo "$prefix"
