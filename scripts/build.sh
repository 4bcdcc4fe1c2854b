#!/usr/bin/env bash
# Configures and builds one flavour: scripts/build.sh [release|sanitize]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
# CONVOY_JOBS caps the parallel compiles (several checkouts building at once share the machine).
jobs=${CONVOY_JOBS:-$(nproc)}
case "$flavour" in
  release)  dir="$root/build/release";  extra=() ;;
  sanitize) dir="$root/build/sanitize"; extra=(-DCONVOY_SANITIZE=ON -DCONVOY_BENCH=OFF) ;;
  *) echo "usage: scripts/build.sh [release|sanitize]" >&2; exit 2 ;;
esac
# ccache, where present, keeps compiles across flavours and checkouts (paths taken relative to the
# checkout, so two checkouts share hits).
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
