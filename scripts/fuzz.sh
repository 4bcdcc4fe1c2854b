#!/usr/bin/env bash
# Builds the settings-file fuzz target with clang's libFuzzer and runs it from the seed corpus in
# fuzz/corpus/settings for a bounded time: scripts/fuzz.sh [seconds, default 60]
# New inputs it finds go to build/fuzz/corpus (the seed corpus in the repository is not changed);
# a crash or a failed round trip leaves its input in build/fuzz and fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out="$root/build/fuzz"
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz: clang++ (with libFuzzer) is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
mkdir -p "$out/corpus"
services="$root/src/platform/services"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=all \
  -I"$root/src" "$root/fuzz/SettingsFuzz.cpp" "$services/FileSettingsStore.cpp" "$services/SettingsStore.cpp" \
  "$root/src/platform/base/Log.cpp" "$root/src/platform/base/LogCapture.cpp" -o "$out/settings_fuzz"
cd "$out"
ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1} \
  ./settings_fuzz -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  "$out/corpus" "$root/fuzz/corpus/settings"
