#!/usr/bin/env bash
# The browser build's checks: builds it with its unit tests (web/build.sh), runs those under node,
# then compares its headless dumps under node with the native game's, and plays the page in
# headless Chromium by touch and by mouse.
# Usage: web/check.sh NATIVE_GAME
set -euo pipefail
cd "$(dirname "$0")/.."
native=$(realpath "$1")
web/build.sh --tests
echo "== browser build done, ${SECONDS} s into the browser checks"
web/tests/run.sh build/web/shooter_tests.js
echo "== unit tests under node done, ${SECONDS} s in"
# The driver for Chromium, as the lockfile pins it, kept in the build folder.
npm_dir=build/web/npm
if ! cmp -s web/check/package-lock.json "$npm_dir/package-lock.json"; then
  rm -rf "$npm_dir"
  mkdir -p "$npm_dir"
  cp web/check/package.json "$npm_dir/"
  cp web/check/package-lock.json "$npm_dir/lock.pending"
  (cd "$npm_dir" && mv lock.pending package-lock.json && npm ci --no-audit --no-fund --loglevel=error)
fi
web/check/dumps.sh "$native" build/web/spaceshooter.js
echo "== native and wasm dumps done, ${SECONDS} s in"
NODE_PATH=$PWD/$npm_dir/node_modules node web/check/browser.js build/web/site
