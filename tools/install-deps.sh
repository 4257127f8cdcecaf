#!/usr/bin/env bash
# Installs the Debian packages the game needs, only those missing, so a second run does nothing.
# Usage: tools/install-deps.sh build|test|web
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libglm-dev
          nlohmann-json3-dev libsqlite3-dev fonts-dejavu-core)
if [[ "${1:-build}" == test ]]; then
  packages+=(libgtest-dev libbenchmark-dev clang libclang-rt-dev python3)
fi
if [[ "${1:-build}" == web ]]; then
  # The browser build: its compiler, what unpacks and prepares the libraries' source packages,
  # what cuts the fonts down and draws the icons, the unit tests' sources, and the browser and node
  # that check it.
  packages+=(emscripten dpkg-dev tcl fonttools librsvg2-bin chromium googletest)
  # node and npm may come from elsewhere than Debian's packages; either will do.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
