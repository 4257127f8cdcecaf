#!/usr/bin/env bash
# Fuzzes the scene and template loader: runs every kept input of fuzz/regressions once, then
# fuzzes for a fixed time from a seed corpus made of the shipped scenes and templates. Exits
# non-zero on a crash, a leak, a hang or an out-of-memory; what the fuzzer left behind is named on
# the last lines.
#   fuzz/run-smoke.sh            20 s, with an optimised fuzzer built with clang in build/fuzz
#   fuzz/run-smoke.sh 3600       an hour, by hand
#   fuzz/run-smoke.sh 20 FUZZER  with a fuzzer already built (ctest does this in the sanitize build)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}

if [ $# -ge 2 ]; then
  fuzzer=$(realpath "$2")
  build=$(dirname "$fuzzer")/run
  mkdir -p "$build"
else
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: skipped, clang++ is not installed (libFuzzer comes with clang)"
    exit 0
  fi
  build=build/fuzz
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSHOOTER_FUZZ=ON -DSHOOTER_SANITIZE=ON -DSHOOTER_TESTS=OFF -DSHOOTER_BENCH=OFF >/dev/null
  cmake --build "$build" --target content_fuzz -j "$(nproc)" >"$build/build.log" 2>&1 || {
    tail -n 40 "$build/build.log"
    echo "fuzz: the fuzz target does not build"
    exit 1
  }
  fuzzer=$build/fuzz/content_fuzz
fi

# The first byte chooses how the text is read: 0 a scene file, 1 a template file.
corpus=$build/corpus
# A short run starts from the seeds alone, so that its time goes into fuzzing rather than into
# replaying what earlier runs found; a long run keeps growing the corpus.
if [ "$seconds" -le 60 ]; then rm -rf "$corpus"; fi
mkdir -p "$corpus"
for f in Assets/Scenes/*.json; do
  [ "$(basename "$f")" = build.json ] && continue
  { printf 0; cat "$f"; } >"$corpus/scene-$(basename "$f")"
done
for f in Assets/Prefabs/*.json; do { printf 1; cat "$f"; } >"$corpus/template-$(basename "$f")"; done

export UBSAN_OPTIONS=print_stacktrace=1
artifacts=$build/findings
mkdir -p "$artifacts"
log=$build/fuzz.log

# The first sanitizer or fuzzer report in the log, with its stack.
report() {
  grep -n -m1 -A30 -E "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error: |^content_fuzz: " "$log" \
    || tail -n 40 "$log"
}

shopt -s nullglob
kept=(fuzz/regressions/*)
if [ ${#kept[@]} -gt 0 ]; then
  if ! "$fuzzer" -timeout=10 "${kept[@]}" >"$log" 2>&1; then
    report
    echo "fuzz: kept regression input $(grep -E '^Running: ' "$log" | tail -n 1 | cut -d' ' -f2-) fails again"
    exit 1
  fi
fi
echo "fuzz: ${#kept[@]} kept regression inputs ran once, all clean"

findings() { ls "$artifacts" | grep -cE '^(crash|leak|timeout|oom)-' || true; }
before=$(findings)
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict=fuzz/content.dict -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
found=$(( $(findings) - before ))
echo "fuzz: ${seconds} s, ${runs:-?} executions from $(ls "$corpus" | wc -l) corpus inputs, $found findings"
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
  report
  echo "fuzz: findings in $artifacts (keep each input in fuzz/regressions once it is fixed):"
  ls -t "$artifacts" | head -n 10
  exit 1
fi
