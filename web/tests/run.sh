#!/usr/bin/env bash
# Runs the unit tests of the browser build under node, less those web/tests/excluded.txt names,
# in a temporary folder of this run's own. Fails when a test fails, and when an exclusion has no
# reason or no longer names any test.
# Usage: web/tests/run.sh build/web/shooter_tests.js [gtest options]
set -euo pipefail
cd "$(dirname "$0")/../.."
tests=$1
shift
# A test that waits for a thread the build does not have would wait for ever; ./test ends instead.
run() { timeout 600 node --no-experimental-fetch "$tests" "$@"; }

names=()
while read -r name reason; do
  [[ -z $name || $name == \#* ]] && continue
  if [[ -z $reason ]]; then
    echo "web/tests/excluded.txt: $name has no reason beside it" >&2
    exit 1
  fi
  names+=("$name")
done < web/tests/excluded.txt

# Every test the program has, as Suite.Test.
listing=$(run --gtest_list_tests)
all=()
while IFS= read -r line; do
  line=${line%%  #*}
  if [[ $line == " "* ]]; then all+=("$suite${line#  }"); else suite=$line; fi
done <<<"$listing"
for name in "${names[@]}"; do
  found=
  for t in "${all[@]}"; do
    # shellcheck disable=SC2053  # the name is a pattern, as in a gtest filter
    if [[ $t == $name ]]; then found=1; break; fi
  done
  if [[ -z $found ]]; then
    echo "web/tests/excluded.txt: $name names no test of $tests" >&2
    exit 1
  fi
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/shooter-node-tests.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
filter=$(IFS=:; echo "${names[*]}")
echo "unit tests under node: ${#all[@]} built, ${#names[@]} names left out (web/tests/excluded.txt)"
# What the tests print goes to a log beside the program, shown whole when one fails.
log=${tests%.js}.log
if ! TMPDIR=$tmp run --gtest_filter="-$filter" --gtest_brief=1 "$@" >"$log" 2>&1; then
  cat "$log"
  echo "unit tests under node: FAILED (the output above is in $log)" >&2
  exit 1
fi
grep -a -E '^\[  (PASSED|SKIPPED) ' "$log"
