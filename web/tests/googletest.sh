#!/usr/bin/env bash
# Builds GoogleTest for the browser build's unit tests with emscripten, from the sources of Debian's
# googletest package, once: kept beside the other browser libraries (web/libs.sh), keyed by the
# versions of both, and later runs only print its folder. Prints the prefix on its last line.
set -euo pipefail
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cache=${SHOOTER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/spaceshooter-web}
source_dir=/usr/src/googletest
version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || true)
if [ -z "$version" ] || [ ! -f "$source_dir/CMakeLists.txt" ]; then
  echo "the browser build's tests need the sources of GoogleTest: apt-get install googletest" >&2
  exit 1
fi
prefix=$cache/emcc-$(emcc -dumpversion)_googletest-$version
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

echo "building GoogleTest for the browser (once, into $prefix)" >&2
work=$cache/googletest-build
rm -rf "$work" "$prefix"
# No threads in the browser build; exceptions on, as in the game, so a test's throw is a failure.
emcmake cmake -S "$source_dir" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_CXX_FLAGS=-fexceptions -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON >&2
cmake --build "$work" -j "$(nproc)" --target install >&2
rm -rf "$work"
touch "$prefix/.done"
echo "$prefix"
