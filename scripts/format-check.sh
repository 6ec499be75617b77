#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it
# with the project's .clang-format; prints the differing places.
# Usage: scripts/format-check.sh [--fix]   (--fix rewrites the files instead)
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "== Installing clang-format"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends clang-format \
    | { grep --line-buffered -E '^(Setting up|E:)' || true; }
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run -Werror "${files[@]}" 2>"$report"; then
  grep -E '^[^ ].*: (error|warning):' "$report" | head -n 40
  echo "format-check: $(grep -cE ': (error|warning):' "$report") places differ from .clang-format;" \
    "scripts/format-check.sh --fix rewrites them" >&2
  exit 1
fi
echo "format-check: ${#files[@]} files follow .clang-format"
