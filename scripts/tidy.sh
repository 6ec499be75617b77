#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every source of the Qt 5
# build (library, platform, backends, tests, examples, the Python module) and the project headers
# they include; fails on any finding. Builds build/qt5 first (as
# scripts/test.sh does), since clang-tidy reads its compile_commands.json and
# the headers generated there.
# Usage: scripts/tidy.sh [REGEX]   (only the sources whose paths match REGEX)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh 5
if ! command -v run-clang-tidy >/dev/null; then
  echo "== Installing clang-tidy"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang-tidy \
    | { grep --line-buffered -E '^(Setting up|E:)' || true; }
fi

build=build/qt5
echo "== zel clang-tidy: configure and build ${build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_QT_MAJOR=5 -DZEL_BUILD_TESTS=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

sources="${1:-^$PWD/(framework|model|events|platform|backends|tests|examples|python)/}"
echo "== zel clang-tidy: the sources matching ${sources}"
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
if ! run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$sources" >"$report" 2>&1; then
  grep -E '(error|warning): .*\[[a-z-]+' "$report" | sort -u | head -n 60
  echo "tidy: $(grep -E '(error|warning): .*\[[a-z-]+' "$report" | sort -u | wc -l) findings" >&2
  exit 1
fi
echo "tidy: clean"
