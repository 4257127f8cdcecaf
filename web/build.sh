#!/usr/bin/env bash
# Builds the browser version into build/web/site (a static folder for any web host) and the
# headless game for node beside it; installs what it needs first. With --tests first, also the
# unit tests for node (build/web/shooter_tests.js), from the same objects of the game. Other
# arguments go to the build tool.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
prefix=$(web/libs.sh | tail -n 1)
# The header-only libraries come from the system's packages, without the rest of /usr/include.
mkdir -p "$prefix/include/header-only"
ln -sfn /usr/include/glm "$prefix/include/header-only/glm"
ln -sfn /usr/include/nlohmann "$prefix/include/header-only/nlohmann"

# The page's fonts, cut down to what the game draws; replaced only when they change, so that an
# unchanged build links nothing again.
fonts=$PWD/build/web/fonts
mkdir -p "$fonts.new"
web/fonts.py /usr/share/fonts/truetype/dejavu "$fonts.new" >/dev/null
mkdir -p "$fonts"
for f in "$fonts.new"/*.ttf; do
  cmp -s "$f" "$fonts/${f##*/}" || mv "$f" "$fonts/"
done
rm -rf "$fonts.new"

targets=(spaceshooter spaceshooter_web)
tests=(-DSHOOTER_TESTS=OFF)
configure=
[ -f build/web/build.ninja ] || configure=1
if [ "${1:-}" = --tests ]; then
  shift
  gtest=$(web/tests/googletest.sh | tail -n 1)
  tests=(-DSHOOTER_TESTS=ON "-DSHOOTER_WEB_GTEST=$gtest")
  targets+=(shooter_tests)
  # A folder made without the tests (./play --web) gains them; one made with them keeps them.
  grep -qxF "SHOOTER_WEB_GTEST:PATH=$gtest" build/web/CMakeCache.txt 2>/dev/null || configure=1
fi
if [ -n "$configure" ]; then
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHOOTER_WEB_PREFIX="$prefix" \
    -DSHOOTER_PCH=OFF "${tests[@]}" -DSHOOTER_BENCH=OFF -DSHOOTER_WEB_FONTS="$fonts" >/dev/null
elif ! grep -qxF "SHOOTER_WEB_FONTS:PATH=$fonts" build/web/CMakeCache.txt; then
  cmake -B build/web -DSHOOTER_WEB_FONTS="$fonts" >/dev/null
fi
cmake --build build/web -j "$(nproc)" --target "${targets[@]}" "$@"

# The manifest's icons, drawn from the SVG. The maskable one keeps the picture inside the middle
# 80% that a launcher's mask may leave, on the SVG's background (its first shape) to the edges.
site=build/web/site
svg=web/page/icon.svg
rsvg-convert -w 192 -h 192 "$svg" -o "$site/icon-192.png"
rsvg-convert -w 512 -h 512 "$svg" -o "$site/icon-512.png"
{
  sed -n '1,2p' "$svg"
  echo '<g transform="translate(51.2 51.2) scale(0.8)">'
  sed '1,2d;$d' "$svg"
  echo '</g></svg>'
} | rsvg-convert -w 512 -h 512 -o "$site/icon-maskable-512.png"
