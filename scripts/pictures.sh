#!/usr/bin/env bash
# Pictures of every location for a look over the game: scripts/pictures.sh OUTDIR [SEED...]
# For each location (0 Fields, 1 Desert, 2 Snow) it saves the start panel, the run under way with
# the HUD at a few moments (shots, hits, exploding rows), and the panel a whole run ends on: the
# seeds are tried in turn headless, and the first that wins and the first that loses are
# pictured on their win and end panels. A location is chosen through the settings file of a
# fresh data folder. Needs a release build; draws through SDL's offscreen driver.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
convoy="$root/build/release/convoy"
out=${1:?usage: scripts/pictures.sh OUTDIR [SEED...]}
shift
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3 4 5 6 7 8 9 10 11 12)
mkdir -p "$out"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
names=(fields desert snow)

folder() {  # a fresh data folder that starts in location $1
  local d
  d=$(mktemp -d)
  printf 'LocationIndex=%s\n' "$1" >"$d/settings.txt"
  echo "$d"
}

shot() {  # location, seed, frames, file
  local d
  d=$(folder "$1")
  "$convoy" --screenshot "$out/$4.png" --frames "$3" --seed "$2" --data-dir "$d" 2>/dev/null | grep saved || true
  rm -rf "$d"
}

for loc in 0 1 2; do
  name=${names[$loc]}
  shot "$loc" "${seeds[0]}" 20 "$name-start"
  for f in 700 1300 1900; do shot "$loc" "${seeds[0]}" "$f" "$name-run-$f"; done
  won="" lost=""
  for s in "${seeds[@]}"; do
    d=$(folder "$loc")
    line=$("$convoy" --headless --runs 1 --seed "$s" --data-dir "$d" 2>/dev/null | grep '^run 1:' || true)
    rm -rf "$d"
    secs=$(sed -n 's/.* after \([0-9.]*\) s.*/\1/p' <<<"$line")
    [ -n "$secs" ] || continue
    # The panel is up and still a second after the run ends.
    frames=$(awk -v s="$secs" 'BEGIN { printf "%d", s * 60 + 120 }')
    if [[ -z $won && $line == *" won "* ]]; then won=$s; shot "$loc" "$s" "$frames" "$name-win"; fi
    if [[ -z $lost && $line == *" lost "* ]]; then lost=$s; shot "$loc" "$s" "$frames" "$name-end"; fi
    [[ -n $won && -n $lost ]] && break
  done
  echo "$name: won with seed ${won:-none}, lost with seed ${lost:-none}"
done
