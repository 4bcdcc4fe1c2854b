#!/usr/bin/env bash
# Configures and builds one flavour: scripts/build.sh [release|sanitize]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
jobs=$(nproc)
case "$flavour" in
  release)  dir="$root/build/release";  extra=() ;;
  sanitize) dir="$root/build/sanitize"; extra=(-DCONVOY_SANITIZE=ON -DCONVOY_BENCH=OFF) ;;
  *) echo "usage: scripts/build.sh [release|sanitize]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
