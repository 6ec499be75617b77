#!/usr/bin/env bash
# Runs every test program of the Qt 5 build under valgrind's memcheck: any
# invalid read or write, use of uninitialised memory, or definite leak fails
# the run. The soak runs for two seconds here. Uses build/qt5 as the test
# command leaves it (run scripts/test.sh first, or this builds it).
# Usage: scripts/valgrind.sh [REGEX]   (only the programs whose names match)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh 5
build=build/qt5
cmake -S . -B "$build" -DZEL_QT_MAJOR=5 >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

pattern="${1:-.}"
failed=()
for program in "$build"/tests/zel_*_tests; do
  name="$(basename "$program")"
  [[ "$name" =~ $pattern ]] || continue
  start=$SECONDS
  # The locale tests read the German locale, as ctest runs them.
  locale=()
  [ "$name" = zel_locale_tests ] && locale=(LC_ALL=de_DE.UTF-8)
  if env "${locale[@]}" ZEL_SOAK_SECONDS=2 valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
    --show-leak-kinds=definite "$program" --gtest_brief=1 >"$build/valgrind-$name.log" 2>&1; then
    echo "valgrind: $name clean ($((SECONDS - start)) s)"
  else
    echo "valgrind: $name FAILED ($((SECONDS - start)) s); its output:" >&2
    tail -40 "$build/valgrind-$name.log" >&2
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "valgrind: errors in ${failed[*]}" >&2
  exit 1
fi
echo "valgrind: every test program ran clean under memcheck"
