#!/usr/bin/env bash
# How the game plays for people: each built-in player profile plays headless from levels 1, 10,
# 30 and 60 (a fresh data folder with that "Level" stored; wins move it on as they do for a
# person), and one table shows the win rate, the median run length, the kills and coins per run
# and the share of the losses by cause: rams during the drive, or at the finish (after the car
# reached the bunker). scripts/balance.sh [runs per cell, default 20] [convoy binary]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
convoy=${2:-$root/build/release/convoy}
[ -x "$convoy" ] || { echo "balance: no convoy binary at $convoy (run scripts/build.sh release)" >&2; exit 2; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "balance: runs must be a whole number above 0, not \"$runs\"" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profiles=(novice competent expert)
levels=(1 10 30 60)
for profile in "${profiles[@]}"; do
  for level in "${levels[@]}"; do
    mkdir -p "$work/$profile-$level/data"
    printf 'Level=%d\n' "$level" >"$work/$profile-$level/data/settings.txt"
    echo "$profile-$level"
  done
done >"$work/cells"
# Three cells at a time: each is one process playing its runs one after another.
play() { "$convoy" --headless --player "${1%-*}" --runs "$runs" --seed 4242 --data-dir "$work/$1/data" >"$work/$1/lines"; }
export -f play
export convoy runs work
xargs -P 3 -I{} bash -c 'play {}' <"$work/cells"

printf '%-10s %5s %5s %6s %9s %7s %7s %7s %8s %9s\n' profile from runs "won%" "median s" kills coins lost "drive%" "finish%"
for profile in "${profiles[@]}"; do
  for level in "${levels[@]}"; do
    awk -v p="$profile" -v l="$level" '
      /^run [0-9]+:/ {
        n++
        s = $0; sub(/.* after /, "", s); sub(/ s,.*/, "", s); secs[n] = s + 0
        k = $0; sub(/ kills.*/, "", k); sub(/.* s, /, "", k); kills += k
        c = $0; sub(/ coins.*/, "", c); sub(/.* kills, /, "", c); coins += c
        if ($0 ~ /: won after/) won++
        if ($0 ~ /: lost after/) { lost++; if ($0 ~ /bunker at/) finish++; else drive++ }
      }
      END {
        if (n == 0) { printf "%-10s %5d  no runs\n", p, l; exit }
        # median by insertion sort: a few hundred values at most
        for (i = 2; i <= n; i++) { v = secs[i]; j = i - 1; while (j > 0 && secs[j] > v) { secs[j + 1] = secs[j]; j-- } secs[j + 1] = v }
        median = n % 2 ? secs[(n + 1) / 2] : (secs[n / 2] + secs[n / 2 + 1]) / 2
        printf "%-10s %5d %5d %6.0f %9.1f %7.1f %7.1f %7d %8.0f %9.0f\n", p, l, n, 100 * won / n, median,
               kills / n, coins / n, lost, lost ? 100 * drive / lost : 0, lost ? 100 * finish / lost : 0
      }' "$work/$profile-$level/lines"
  done
done
