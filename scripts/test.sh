#!/usr/bin/env bash
# Sets up, builds and runs the whole suite twice: a normal build and one under
# AddressSanitizer and UndefinedBehaviorSanitizer. Any failure fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

# The layout first: it is cheap, and a file off the .clang-format layout fails the run.
"$root/scripts/format-check.sh"

"$root/scripts/build.sh" release
(cd "$root/build/release" && ctest --output-on-failure -j "$jobs")

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$root/scripts/build.sh" sanitize
(cd "$root/build/sanitize" && ctest --output-on-failure -j "$jobs")

# Each fuzz target (the settings file, the recording loader), from its seed corpus, for a bounded minute.
"$root/scripts/fuzz.sh" 60
