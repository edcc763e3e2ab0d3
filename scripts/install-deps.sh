#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, and only those missing.
# Not root: prints the exact command to run instead and fails.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpugixml-dev nlohmann-json3-dev fonts-dejavu-core fontconfig
  googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format
  clang  # scripts/fuzz.sh: libFuzzer and its sanitizers come with clang
  xvfb xdotool imagemagick  # scripts/measure-window.sh: virtual screen, drags, pictures
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run as root:  sudo sh -c '$cmd'" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
sh -c "$cmd"
