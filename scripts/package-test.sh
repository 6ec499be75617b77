#!/usr/bin/env bash
# Builds zel's Debian packages for one Qt, installs them, builds and runs two
# consumers of the installed files (one through the CMake package, one through
# pkg-config with a plain compiler command line), checks that a project that
# uses the other Qt is refused with a clear message, and removes the packages.
# With --side-by-side, installs the packages both runs built (Qt 5 and Qt 6)
# together, checks that both consumers still work, and removes them.
# Usage: scripts/package-test.sh [--qt 5|6] | --side-by-side   (needs root or sudo)
set -euo pipefail
cd "$(dirname "$0")/.."

qt_major=5
side_by_side=
while [ $# -gt 0 ]; do
  case "$1" in
    --qt) qt_major="$2"; shift 2 ;;
    --side-by-side) side_by_side=1; shift ;;
    *) echo "usage: scripts/package-test.sh [--qt 5|6] | --side-by-side" >&2; exit 2 ;;
  esac
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

if [ -n "$side_by_side" ]; then
  # The libraries of both, and the Python module of the Qt 5 build (the two
  # modules would be the same file).
  all=("$PWD"/build/qt5/lib*.deb "$PWD"/build/qt6/lib*.deb)
  [ ${#all[@]} -eq 6 ] || { echo "package-test: run with --qt 5 and --qt 6 first (found ${#all[@]} packages)" >&2; exit 1; }
  names=(libzel1 libzel-memory1 libzel-dev libzel-qt6-1 libzel-memory-qt6-1 libzel-qt6-dev)
  python_debs=("$PWD"/build/qt5/python3-zel_*.deb)
  if [ -f "${python_debs[0]}" ]; then
    all+=("${python_debs[0]}")
    names+=(python3-zel)
  fi
  work="$(mktemp -d)"
  trap '$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${names[@]}" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
  echo "== Installing the Qt 5 and Qt 6 packages together"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${all[@]}" >/dev/null
  for pair in "5 Zel" "6 ZelQt6"; do
    set -- $pair
    cmake -S tests/consumer -B "$work/qt$1" -DZEL_PACKAGE="$2" >/dev/null
    cmake --build "$work/qt$1" >/dev/null
    "$work/qt$1/consumer"
  done
  if [ -f "${python_debs[0]}" ]; then
    (cd "$work" && /usr/bin/python3 -c "import zel; s = zel.open('memory:'); print(s.children(s.root()))")
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${names[@]}" >/dev/null
  echo "package-test: the Qt 5 and Qt 6 packages install and work side by side"
  exit 0
fi
if [ "$qt_major" = 6 ]; then
  suffix=-qt6; package=ZelQt6; other_qt=5; sover=-1
else
  suffix=; package=Zel; other_qt=6; sover=1
fi

scripts/deps.sh "$qt_major"
for extra in dpkg-dev file; do
  dpkg-query -W -f='${Status}' "$extra" 2>/dev/null | grep -q "install ok installed" \
    || $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$extra" >/dev/null
done

# The test command's build folder of that Qt, installed under /usr.
build="build/qt$qt_major"
echo "== Building the packages (Qt $qt_major) in $build"
cmake -S . -B "$build" -DZEL_QT_MAJOR="$qt_major" -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$PWD/$build"/*.deb)
names=("libzel$suffix$sover" "libzel-memory$suffix$sover" "libzel$suffix-dev")
# The Python module's package, when the build has the module.
python_deb=
if ls "$build/python3-zel${suffix}_"*.deb >/dev/null 2>&1; then
  python_deb=1
  names+=("python3-zel$suffix")
fi
for name in "${names[@]}"; do
  ls "$build/${name}_"*.deb >/dev/null
done
echo "== Packages: $(cd "$build" && ls -- *.deb | tr '\n' ' ')"

work="$(mktemp -d)"
cleanup() {
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${names[@]}" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== Installing them"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${debs[@]}" >/dev/null

echo "== A consumer through the CMake package ($package)"
cmake -S tests/consumer -B "$work/cmake" -DZEL_PACKAGE="$package" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/consumer"

echo "== A consumer through pkg-config (zel-memory$suffix)"
# shellcheck disable=SC2046
g++ -std=c++17 -o "$work/pc-consumer" tests/consumer/consumer.cpp $(pkg-config --cflags --libs "zel-memory$suffix")
"$work/pc-consumer"

echo "== A project that uses Qt $other_qt is refused"
if dpkg-query -W -f='${Status}' "$( [ "$other_qt" = 6 ] && echo qt6-base-dev || echo qtbase5-dev)" 2>/dev/null \
  | grep -q "install ok installed"; then
  if cmake -S tests/consumer -B "$work/mismatch" -DZEL_PACKAGE="$package" -DUSE_QT_FIRST="$other_qt" \
    >"$work/mismatch.log" 2>&1; then
    echo "package-test: a project using Qt $other_qt was given $package" >&2
    exit 1
  fi
  grep -q "is zel built with Qt $qt_major, but this project uses Qt $other_qt" "$work/mismatch.log" || {
    cat "$work/mismatch.log" >&2
    echo "package-test: the refusal does not say why" >&2
    exit 1
  }
  echo "refused, as it should be"
else
  echo "(Qt $other_qt is not installed: skipped)"
fi

if [ -n "$python_deb" ]; then
  echo "== The Python module (python3-zel$suffix), from outside the source tree"
  (cd "$work" && /usr/bin/python3 -c "import zel; s = zel.open('memory:'); print(s.children(s.root()))")
  [ -f "$(cd "$work" && /usr/bin/python3 -c "import os, zel; print(os.path.join(os.path.dirname(zel.__file__), 'zel.pyi'))")" ] \
    || { echo "package-test: zel.pyi is not beside the module" >&2; exit 1; }
fi

echo "== Removing the packages"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${names[@]}" >/dev/null
if [ -e "/usr/include/zel$suffix" ] || ls /usr/lib/*/libzel"$suffix".so* /usr/lib/libzel"$suffix".so* >/dev/null 2>&1 \
  || ls /usr/lib/python3/dist-packages/zel.* >/dev/null 2>&1; then
  echo "package-test: files are left after removal" >&2
  exit 1
fi
echo "package-test: Qt $qt_major packages built, installed, used and removed"
