#!/usr/bin/env bash
# Builds zel in Release with its benchmarks and runs every benchmark program.
# Each program prints Google Benchmark's rows and then a table of ratios
# against the floor or peer measured in the same run, with PASS or FAIL for
# each target; the last lines list every target of every program.
# Usage: scripts/bench.sh [--smoke] [benchmark options]
#   --smoke  one short pass of every row at small sizes (CI: they build and run)
#   benchmark options (e.g. --benchmark_repetitions=1, --benchmark_filter=hub)
#   are passed to every program. Exits 1 when a program fails, not on a FAIL.
# Each row runs three times (unless told otherwise) and the table takes its
# fastest run: this machine's speed swings by tens of percent within minutes,
# and a single run of a row can land in a slow spell that its baseline missed.
# bench_stores measures PostgreSQL in a scratch database of a private cluster
# that this script starts for the run (as scripts/test.sh does), or of the
# server ZEL_TEST_POSTGRESQL_URL names; without a server it leaves those out.
set -euo pipefail
cd "$(dirname "$0")/.."
arguments=("$@")

scripts/deps.sh 5
if [ -z "${ZEL_TEST_POSTGRESQL_URL:-}" ] && [ -z "${ZEL_TEST_POSTGRESQL_TRIED:-}" ]; then
  exec scripts/with-postgresql.sh env ZEL_TEST_POSTGRESQL_TRIED=1 "$0" "${arguments[@]}"
fi
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_BENCHMARKS=ON -DZEL_BUILD_TESTS=OFF \
  -DZEL_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

args=()
repetitions=(--benchmark_repetitions=3)
for arg in "$@"; do
  if [ "$arg" = --smoke ]; then
    export ZEL_BENCH_SMOKE=1
    args+=(--benchmark_min_time=0.001)
    repetitions=()
  else
    case "$arg" in --benchmark_repetitions=*) repetitions=() ;; esac
    args+=("$arg")
  fi
done
args+=(${repetitions[@]+"${repetitions[@]}"})

status=0
found=0
summary="$(mktemp)"
trap 'rm -f "$summary"' EXIT
for program in "$build"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  found=1
  echo "== $(basename "$program")"
  run=("$program")
  if [ "$(basename "$program")" = bench_stores ] && [ -n "${ZEL_TEST_POSTGRESQL_URL:-}" ]; then
    run=(scripts/with-scratch-database.sh zel_bench env ZEL_BENCH_POSTGRESQL_URL=@URL@ "$program")
  fi
  "${run[@]}" "${args[@]}" | tee -a "$summary" || status=1
  echo
done
# The Python module against the C++ convenience layer (when the module is built).
module=("$build"/python/zel*.so)
if [ -f "${module[0]}" ]; then
  echo "== bench_python"
  python="$(sed -n 's/^ZEL_PYTHON_EXECUTABLE:FILEPATH=//p' "$build/CMakeCache.txt")"
  PYTHONPATH="$build/python" "${python:-python3}" bench/bench_python.py --peer "$build/bench/python_peer" \
    | tee -a "$summary" || status=1
  echo
fi
if [ "$found" = 0 ]; then
  echo "no benchmark programs in $build/bench" >&2
  exit 1
fi
if [ -n "${ZEL_BENCH_SMOKE:-}" ]; then
  echo "smoke run: every program built and ran; targets are judged only at full size"
  exit "$status"
fi
echo "== targets"
grep -E "target <= " "$summary" | sed -E 's/^.*target <= ([0-9.]+ ?[a-z]+): (PASS|FAIL) \((.*)\)$/\2  \3 (at most \1)/' || true
passed=$(grep -c ": PASS (" "$summary" || true)
failed=$(grep -c ": FAIL (" "$summary" || true)
echo "targets met: ${passed} of $((passed + failed))"
exit "$status"
