#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each from its seed corpus for a bounded
# time: scripts/fuzz.sh [seconds a target, default 60]
#   settings: the settings file (fuzz/SettingsFuzz.cpp, seeds in fuzz/corpus/settings)
#   data:     the data files' loader (fuzz/DataFuzz.cpp, seeds in fuzz/corpus/data)
# New inputs they find go to build/fuzz/corpus/<target> (the seed corpora in the repository are
# not changed); a crash or a failed round trip leaves its input in build/fuzz and fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out="$root/build/fuzz"
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz: clang++ (with libFuzzer) is not installed; skipped" >&2
  exit 0
fi
mkdir -p "$out/corpus/settings" "$out/corpus/data"
services="$root/src/platform/services"
base=("$root/src/platform/base/Log.cpp" "$root/src/platform/base/LogCapture.cpp")
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=all -I"$root/src")
"$cxx" "${flags[@]}" "$root/fuzz/SettingsFuzz.cpp" "$services/FileSettingsStore.cpp" "$services/SettingsStore.cpp" \
  "${base[@]}" -o "$out/settings_fuzz"
"$cxx" "${flags[@]}" "$root/fuzz/DataFuzz.cpp" "$root/src/content/GameData.cpp" "$root/src/content/SoundTable.cpp" "$services/DataReader.cpp" \
  "$services/DataFiles.cpp" "${base[@]}" -o "$out/data_fuzz"
cd "$out"
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
./settings_fuzz -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  "$out/corpus/settings" "$root/fuzz/corpus/settings"
./data_fuzz -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  "$out/corpus/data" "$root/fuzz/corpus/data"
