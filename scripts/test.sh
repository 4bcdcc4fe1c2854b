#!/usr/bin/env bash
# What CI runs: sets up, checks the layout, the layers and clang-tidy, then builds and runs the whole
# suite twice, with warnings as errors: a g++ release build, and a clang build under
# AddressSanitizer and UndefinedBehaviorSanitizer (so each compiler's warnings are errors, and
# the recorded runs must play alike with both); then runs each fuzz target for a minute. The
# builds are unity builds (CONVOY_UNITY): clang-tidy, which reads every source on its own, still
# finds a source that leans on another's includes. Last, the browser build is played in Chromium.
# Any failure, a missing tool included, fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=${CONVOY_JOBS:-$(nproc)}
export CONVOY_JOBS=$jobs

# Every tool the run needs, before anything is built: a missing one fails the run here rather
# than letting a step quietly skip.
missing=()
for tool in g++ clang++-14 clang-tidy-14 clang-format-14 python3 cmake ninja; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "test: missing tools: ${missing[*]} (scripts/setup.sh installs them)" >&2
  exit 2
fi

# The whole run writes about 3 GB under build/ (two builds, the fuzz corpora, the browser build
# with its libraries' sources): a disk with less than 4 GB free stops here, saying so, rather
# than midway through with a compiler or tar error.
mkdir -p "$root/build"
free_kb=$(df -Pk "$root/build" | awk 'NR == 2 { print $4 }')
if [ "${free_kb:-0}" -lt $((4 * 1024 * 1024)) ]; then
  echo "test: only $((free_kb / 1024)) MB free under $root/build; the run needs about 4 GB" >&2
  exit 2
fi

# The cheap checks first: the layout, the layers, then clang-tidy on every source.
"$root/scripts/format-check.sh"
"$root/scripts/check-layers.py"
"$root/scripts/tidy.sh"

export CONVOY_WERROR=ON CONVOY_UNITY=ON
CONVOY_CXX=g++ "$root/scripts/build.sh" release
(cd "$root/build/release" && ctest --output-on-failure -j "$jobs")

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
CONVOY_CXX=clang++-14 "$root/scripts/build.sh" sanitize
(cd "$root/build/sanitize" && ctest --output-on-failure -j "$jobs")

# Each fuzz target (the settings file, the recording loader), from its seed corpus, for a bounded minute.
"$root/scripts/fuzz.sh" 60

# The browser build, served on the loopback and played in headless Chromium (scripts/web-test.sh).
"$root/scripts/web-test.sh"
