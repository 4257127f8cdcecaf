#!/usr/bin/env bash
# Builds the browser version into build/web/site (a static folder for any web host) and the
# headless game for node beside it; installs what it needs first. Arguments go to the build tool.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
prefix=$(web/libs.sh | tail -n 1)
# The header-only libraries come from the system's packages, without the rest of /usr/include.
mkdir -p "$prefix/include/header-only"
ln -sfn /usr/include/glm "$prefix/include/header-only/glm"
ln -sfn /usr/include/nlohmann "$prefix/include/header-only/nlohmann"
if [ ! -f build/web/build.ninja ]; then
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHOOTER_WEB_PREFIX="$prefix" \
    -DSHOOTER_PCH=OFF -DSHOOTER_TESTS=OFF -DSHOOTER_BENCH=OFF >/dev/null
fi
cmake --build build/web -j "$(nproc)" --target spaceshooter spaceshooter_web "$@"
