#!/usr/bin/env bash
# The same seed gives the same headless dump natively and in the browser build (under node).
# Usage: web/check/dumps.sh NATIVE_GAME NODE_GAME_JS
set -euo pipefail
native=$1
wasm=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
# scene, seconds, seed; --autopilot plays the levels.
while read -r scene seconds seed; do
  for kind in native wasm; do
    if [ $kind = native ]; then run=("$native"); else run=(node --no-experimental-fetch "$wasm"); fi
    "${run[@]}" --headless --autopilot --scene "$scene" --seconds "$seconds" --seed "$seed" \
      --store "$tmp/$kind.db" --dump "$tmp/$kind.json" >/dev/null
    rm -f "$tmp/$kind.db"*
  done
  if cmp -s "$tmp/native.json" "$tmp/wasm.json"; then
    echo "same dump: $scene $seconds s seed $seed"
  else
    echo "DIFFERENT dumps: $scene $seconds s seed $seed"
    failed=1
  fi
done <<'TABLE'
intro 5 1
Menu 10 1
1 20 7
12 15 3
30 10 5
Endless 15 2
demo 20 7
TABLE
exit $failed
