#!/usr/bin/env bash
# Writes the API reference (Doxygen) into build/qt5/docs/html and fails on any
# Doxygen warning or undocumented public class.
# Usage: scripts/docs.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh 5
build=build/qt5
cmake -S . -B "$build" -DZEL_QT_MAJOR=5 >/dev/null
cmake --build "$build" --target docs
echo "API reference: $build/docs/html/index.html"
