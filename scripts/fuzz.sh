#!/usr/bin/env bash
# Builds each fuzz target with clang's libFuzzer and runs it from its seed corpus in
# fuzz/corpus/<target> for a bounded time: scripts/fuzz.sh [seconds per target, default 60]
#   settings:  the settings file (fuzz/SettingsFuzz.cpp)
#   recording: the recording loader (fuzz/RecordingFuzz.cpp)
#   data:      the data files' loader (fuzz/DataFuzz.cpp)
# New inputs it finds go to build/fuzz/corpus/<target> (the seed corpus in the repository is not
# changed); a crash or a failed check leaves its input in build/fuzz and fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out="$root/build/fuzz"
cxx=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz: clang++ (with libFuzzer) is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
src="$root/src"
services="$src/platform/services"
base=("$src/platform/base/Log.cpp" "$src/platform/base/LogCapture.cpp")

# fuzz_target NAME SOURCE... : builds fuzz/<Name>Fuzz.cpp with the game sources it needs, then
# runs it. A new target is one more line at the end.
fuzz_target() {
  local name=$1
  shift
  local source
  source="$root/fuzz/$(echo "${name:0:1}" | tr '[:lower:]' '[:upper:]')${name:1}Fuzz.cpp"
  mkdir -p "$out/corpus/$name"
  "$cxx" -std=c++20 -g -O1 -pthread -fsanitize=fuzzer,address,undefined,float-cast-overflow \
    -fno-sanitize-recover=all -I"$src" "$source" "$@" "${base[@]}" -o "$out/${name}_fuzz"
  echo "fuzz: $name for $seconds s"
  (cd "$out" && ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1} \
    "./${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$out/corpus/$name" "$root/fuzz/corpus/$name")
}

fuzz_target settings "$services/FileSettingsStore.cpp" "$services/SettingsStore.cpp"
fuzz_target recording "$services/RecordingFile.cpp" "$services/OutputFile.cpp" "$services/SettingsStore.cpp"
# The data loader reads the difficulty table, the paints (whose level lookup reads stored settings)
# and the locations' roads.
fuzz_target data "$src/content/GameData.cpp" "$src/content/SoundTable.cpp" "$src/content/Difficulty.cpp" \
  "$src/content/PaintsData.cpp" "$src/content/RoadShape.cpp" "$services/DataReader.cpp" "$services/DataFiles.cpp" \
  "$services/StoredSettings.cpp" "$services/SettingsStore.cpp" "$services/MemorySettingsStore.cpp"
