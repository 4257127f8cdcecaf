#!/usr/bin/env bash
# Long headless runs with the autopilot.
#  1. Sanitizers: levels 1-10 in a row (--campaign), again and again, until MINUTES of game time
#     have passed, under AddressSanitizer + LeakSanitizer + UndefinedBehaviorSanitizer. Any report
#     or a non-zero exit fails.
#  2. Memory: one plain-build process plays on from level 1 for 2 x MINUTES of game time; its
#     VmRSS is sampled twenty times a second of real time and printed per game minute (real time is
#     mapped to game time at the run's average rate). Fails when the end is more than 5 % above
#     the value after the first game minute.
# Usage: tools/soak.sh [MINUTES]   (default 30). Build folders: SAN_BUILD, PLAIN_BUILD.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
san_build=${SAN_BUILD:-build/sanitize}
plain_build=${PLAIN_BUILD:-build/release}
jobs=$(nproc)

if [[ -z ${SAN_BUILD:-} ]]; then cmake --preset sanitize >/dev/null; fi
cmake --build "$san_build" -j "$jobs" --target spaceshooter >/dev/null
if [[ -z ${PLAIN_BUILD:-} ]]; then cmake --preset release >/dev/null; fi
cmake --build "$plain_build" -j "$jobs" --target spaceshooter >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== sanitizers: levels 1-10 in a row until $minutes game minutes"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
game=0
round=0
start=$SECONDS
while (( game < minutes * 60 )); do
  round=$((round + 1))
  code=0
  "$san_build/spaceshooter" --headless --campaign --levels 1-10 --store "$work/san.db" --seed "$round" \
    --log "$work/san.log" >"$work/out" 2>"$work/err" || code=$?
  total=$(grep '^total' "$work/out" || true)
  echo "round $round: exit $code; $total"
  # A lost level exits 1; a signal (a sanitizer's abort) is a failure either way.
  if (( code >= 128 )) || grep -qE 'Sanitizer|runtime error:' "$work/err"; then
    echo "sanitizer report in round $round:"; cat "$work/err"; exit 1
  fi
  secs=$(sed -n 's/.* game \([0-9]*\) s .*/\1/p' <<<"$total")
  if [[ -z $secs || $secs -le 0 ]]; then echo "round $round ended without its total line"; cat "$work/err"; exit 1; fi
  game=$((game + secs))
done
echo "sanitizers: $round rounds, $((game / 60)) game minutes, no report, $((SECONDS - start)) s real"

mem_minutes=$((minutes * 2))
echo "== memory: plain build, one run from level 1 for $mem_minutes game minutes"
"$plain_build/spaceshooter" --headless --autopilot --scene 1 --seconds $((mem_minutes * 60)) \
  --store "$work/plain.db" --seed 1 >"$work/out" 2>"$work/err" &
pid=$!
t0=$(date +%s.%N)
: >"$work/rss"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [[ -n $rss ]] && echo "$(date +%s.%N) $rss" >>"$work/rss"
  sleep 0.05
done
wait "$pid" || { echo "memory run failed"; cat "$work/err"; exit 1; }
t1=$(date +%s.%N)
cat "$work/out"
awk -v t0="$t0" -v t1="$t1" -v total="$((mem_minutes * 60))" '
  { t[NR] = $1 - t0; r[NR] = $2 }
  END {
    rate = total / (t1 - t0)  # game seconds per real second
    next_min = 0
    for (i = 1; i <= NR; ++i) {
      m = t[i] * rate / 60
      if (m >= next_min) { printf "game minute %5.1f  real %6.1f s  VmRSS %d kB\n", m, t[i], r[i]; next_min = int(m) + 1 }
      if (base == "" && m >= 1) base = r[i]
    }
    if (base == "") base = r[1]
    last = r[NR]
    printf "memory: %d samples over %.1f s real; VmRSS after the first game minute %d kB, at the end %d kB (%+.1f %%)\n",
      NR, t1 - t0, base, last, (last - base) * 100 / base
    exit (last > base * 1.05) ? 1 : 0
  }' "$work/rss" || { echo "memory grew more than 5 %"; exit 1; }
