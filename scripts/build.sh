#!/usr/bin/env bash
# Configures and builds one flavour: scripts/build.sh [release|sanitize|clang]
#   release:  build/release, the game, tests and benchmarks
#   sanitize: build/sanitize, the game and tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   clang:    build/clang, the game and tests built by clang++-14 (CONVOY_CXX does not apply)
# CONVOY_JOBS caps the parallel compiles (several checkouts building at once share the machine).
# CONVOY_CXX picks the compiler (clang++ for instance; the default is the system's c++) and
# CONVOY_WERROR=ON makes every warning an error (CI turns it on; local builds leave it off) and
# CONVOY_WERROR=OFF turns it off again. CONVOY_UNITY=ON compiles each target as a few large
# sources (CI does, for a cheaper clean build; an edit then rebuilds its whole
# batch, so local builds leave it off), CONVOY_UNITY=OFF turns it off again. Unset, either keeps
# the build tree's choice.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
jobs=${CONVOY_JOBS:-$(nproc)}
case "$flavour" in
  release)  dir="$root/build/release";  extra=() ;;
  sanitize) dir="$root/build/sanitize"; extra=(-DCONVOY_SANITIZE=ON -DCONVOY_BENCH=OFF) ;;
  clang)
    dir="$root/build/clang"
    clangxx=$(command -v clang++-14) || { echo "build: clang++-14 is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
    extra=(-DCONVOY_BENCH=OFF)
    CONVOY_CXX=$clangxx
    ;;
  *) echo "usage: scripts/build.sh [release|sanitize|clang]" >&2; exit 2 ;;
esac
# Unset, CONVOY_WERROR keeps the build tree's choice (off for a new tree).
[ -z "${CONVOY_WERROR:-}" ] || extra+=(-DCONVOY_WERROR="$CONVOY_WERROR")
[ -z "${CONVOY_UNITY:-}" ] || extra+=(-DCONVOY_UNITY="$CONVOY_UNITY")
if [ -n "${CONVOY_CXX:-}" ]; then
  cxx=$(command -v "$CONVOY_CXX") || { echo "build: compiler $CONVOY_CXX is not installed" >&2; exit 2; }
  extra+=(-DCMAKE_CXX_COMPILER="$cxx")
fi
# ccache, where present, keeps compiles across rebuilds and flavours of this checkout. Not across
# checkouts: a precompiled header records the absolute paths of the headers it was made from, and
# one made in another checkout redefines every class its headers hold here (seen as "redefinition
# of class engine::Component"), so the cache keeps the build folder's path in every key (ccache's
# default, which CCACHE_BASEDIR would undo).
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # With precompiled headers ccache caches a compile only when told the header's macros and
  # time stamps may be trusted; without this every compile that uses one is a miss.
  export CCACHE_SLOPPINESS=pch_defines,time_macros
  unset CCACHE_BASEDIR CCACHE_NOHASHDIR
fi
cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
