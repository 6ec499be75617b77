#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each on a copy of its seed corpus for a fixed time; exits non-zero
# when a target crashes, leaks, trips a sanitizer or fails one of its checks.
# Usage: scripts/fuzz.sh [--time SECONDS] [--jobs N] [target...]
#   --time SECONDS  how long each target runs (default 10)
#   --jobs N        build jobs (default 1)
#   target          settings_xml, settings_requests, tree_file, tree_edits,
#                   node_order, names, directories, mob_ids, property_list,
#                   key_infos (default: all)
# The build is in build/fuzz; each run works in build/fuzz/run/<target>/
# (the corpus copy it grows, its log, and any crashing input as crash-*).
# Prints per target the executions, the coverage (cov, ft) and exec/s of
# libFuzzer's final line.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=10
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
all=(settings_xml settings_requests tree_file tree_edits node_order names directories mob_ids property_list key_infos)
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

# The largest input each target is given: large enough for its structure,
# small enough that memory and time per input stay bounded.
max_len() {
  case "$1" in
    tree_file) echo 16384 ;;
    settings_xml) echo 4096 ;;
    *) echo 2048 ;;
  esac
}

scripts/deps.sh 5
# clang and its libFuzzer runtime, when missing.
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null | grep -q "install ok installed"; then
  echo "== Installing clang and libFuzzer"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang libclang-rt-dev \
    | { grep --line-buffered -E '^(Setting up|E:)' || true; }
fi

build=build/fuzz
echo "== zel fuzzers: configure and build in ${build}"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_QT_MAJOR=5 \
  -DZEL_BUILD_FUZZERS=ON -DZEL_BUILD_TESTS=OFF -DZEL_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for target in "${targets[@]}"; do
  program="$build/fuzz/fuzz_${target}"
  [ -x "$program" ] || { echo "no fuzz target '${target}'" >&2; exit 2; }
  run="$build/run/${target}"
  rm -rf "$run"
  mkdir -p "$run/corpus"
  cp fuzz/corpus/"${target}"/* "$run/corpus/"
  options=(-max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=10 -rss_limit_mb=2048
           -print_final_stats=1 -artifact_prefix="$run/")
  [ -f "fuzz/${target}.dict" ] && options+=(-dict="fuzz/${target}.dict")
  echo "== ${target}: ${seconds} s"
  status=0
  "$program" "${options[@]}" "$run/corpus" >"$run/log" 2>&1 || status=$?
  done_line="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$run/log" | tail -n 1 || true)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log" | tail -n 1)"
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|FUZZ CHECK FAILED' "$run/log"; then
    echo "FAILED: ${target} (exit ${status}); log: $run/log"
    grep -E 'FUZZ CHECK FAILED|ERROR:|runtime error:|SUMMARY|Test unit written' -A4 "$run/log" | head -n 40 || true
    failed+=("$target")
    continue
  fi
  echo "${target}: ${runs:-?} executions; ${done_line#*DONE}"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "== fuzzing failed: ${failed[*]}"
  exit 1
fi
echo "== fuzzing passed: ${targets[*]}"
