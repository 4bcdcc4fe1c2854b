#!/usr/bin/env bash
# Runs clang-tidy, with only the checks in .clang-tidy, on every source under src/ but the browser's
# back end (and the headers they include from src/), a few files at a time: scripts/tidy.sh [file...]
# Any finding fails the script; each failing file's findings are printed whole. The compile
# commands come from a configure-only clang build tree in build/tidy (no precompiled header, so
# clang-tidy sees the includes as written). CONVOY_JOBS caps the parallel runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${CONVOY_JOBS:-$(nproc)}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
cxx=$(command -v clang++-14 || command -v clang++ || true)
[ -n "$tidy" ] || { echo "tidy: clang-tidy is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
[ -n "$cxx" ] || { echo "tidy: clang++ is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
dir="$root/build/tidy"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCONVOY_PCH=OFF -DCONVOY_UNITY=OFF >/dev/null
cd "$root"
if [ $# -gt 0 ]; then
  files=("$@")
else
  # The browser's back end (platform/web/) compiles only with emscripten; scripts/web.sh builds it.
  mapfile -t files < <(git ls-files 'src/*.cpp' ':!src/platform/web/*')
fi
export tidy dir
# One clang-tidy per file; a file's output is held until it ends so that files do not interleave.
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
  'out=$("$tidy" -p "$dir" --quiet --warnings-as-errors="*" "{}" 2>&1) || { printf "%s\n" "$out"; exit 1; }' \
  || { echo "tidy: findings above (checks and exceptions in .clang-tidy)" >&2; exit 1; }
echo "tidy: ${#files[@]} sources clean"
