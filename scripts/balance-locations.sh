#!/usr/bin/env bash
# How each location plays in a band of levels: for every level of the band, sessions start from a
# data folder holding that level with the stage and location a person reaching it would have (the
# game's 3 stages a location and 3 locations in turn: level L is stage (L-1)%3+1 of location
# (L-1)/3%3), and play a few runs on from there (a win moves on, a loss plays the level again).
# Each run is counted by the level and location it played; runs that went past the band are left
# out. One table, a line a location and one for the band: the levels played, runs, win rate,
# median run length, kills and coins per run, losses, and losses after the car reached the bunker.
#
# scripts/balance-locations.sh [--levels A-B] [--sessions N] [--runs N] [--player P] [--seed S]
#                              [--data FILE] [--jobs N] [--convoy BINARY] [--by-level]
#   --levels A-B   the band (default 30-40); one level alone as A or A-A
#   --sessions N   sessions started at each level of the band (default 20)
#   --runs N       runs a session plays (default 3)
#   --player P     novice, competent (default) or expert
#   --seed S       session k of level L plays seed S + 1000 L + k (default 1000)
#   --data FILE    a tuning file to try in place of the shipped one (passed on as convoy --data)
#   --jobs N       sessions played at once (default 3)
#   --convoy BIN   the game (default build/release/convoy)
#   --by-level     also a line for each level a location played
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
levels=30-40 sessions=20 runs=3 player=competent seed=1000 data="" jobs=3 convoy=$root/build/release/convoy
bylevel=0
die() { echo "balance-locations: $*" >&2; exit 2; }
while [ $# -gt 0 ]; do
  [ "$1" != --by-level ] || { bylevel=1; shift; continue; }
  [ $# -ge 2 ] || die "$1 needs a value"
  case $1 in
    --levels) levels=$2 ;;
    --sessions) sessions=$2 ;;
    --runs) runs=$2 ;;
    --player) player=$2 ;;
    --seed) seed=$2 ;;
    --data) data=$2 ;;
    --jobs) jobs=$2 ;;
    --convoy) convoy=$2 ;;
    *) die "unknown option \"$1\" (see the head of $0)" ;;
  esac
  shift 2
done
[[ "$levels" =~ ^([1-9][0-9]*)(-([1-9][0-9]*))?$ ]] || die "--levels takes A-B with whole numbers above 0, not \"$levels\""
first=${BASH_REMATCH[1]} last=${BASH_REMATCH[3]:-${BASH_REMATCH[1]}}
[ "$first" -le "$last" ] || die "--levels $levels runs backwards"
for n in sessions runs jobs; do [[ "${!n}" =~ ^[1-9][0-9]*$ ]] || die "--$n must be a whole number above 0, not \"${!n}\""; done
[[ "$seed" =~ ^[0-9]+$ ]] || die "--seed must be a whole number, not \"$seed\""
[[ "$player" =~ ^(novice|competent|expert)$ ]] || die "--player is novice, competent or expert, not \"$player\""
[ -x "$convoy" ] || die "no convoy binary at $convoy (run scripts/build.sh release)"
[ -z "$data" ] || [ -f "$data" ] || die "no tuning file at $data"
[ -z "$data" ] || data=$(cd "$(dirname "$data")" && pwd)/$(basename "$data")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((level = first; level <= last; level++)); do
  for ((k = 1; k <= sessions; k++)); do
    dir=$work/$level-$k
    mkdir -p "$dir/data"
    printf 'Level=%d\nGameStage=%d\nLocationIndex=%d\n' "$level" $(((level - 1) % 3 + 1)) $(((level - 1) / 3 % 3)) \
      >"$dir/data/settings.txt"
    echo "$dir $((seed + 1000 * level + k))"
  done
done >"$work/sessions"
play() {
  "$convoy" --headless --player "$player" --runs "$runs" --seed "$2" --data-dir "$1/data" ${data:+--data "$data"} \
    >"$1/lines" 2>"$1/errors" || { echo "balance-locations: the session in $1 failed:" >&2; cat "$1/errors" >&2; exit 255; }
}
export -f play
export convoy player runs data
xargs -P "$jobs" -L 1 bash -c 'play "$0" "$1"' <"$work/sessions"

cat "$work"/*/lines | awk -v first="$first" -v last="$last" -v p="$player" -v bylevel="$bylevel" '
  function median(a, n,   i, j, v) {
    for (i = 2; i <= n; i++) { v = a[i]; j = i - 1; while (j > 0 && a[j] > v) { a[j + 1] = a[j]; j-- } a[j + 1] = v }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function row(name, key,   i, m, list, levels) {
    if (!n[key]) return
    for (i = 1; i <= n[key]; i++) list[i] = secs[key, i]
    m = median(list, n[key])
    for (i = first; i <= last; i++) if ((key, i) in seen) levels = levels (levels == "" ? "" : ",") i
    if (length(levels) > 14) levels = "all played"
    printf "%-8s %-14s %5d %6.0f %9.1f %7.1f %7.1f %6d %8d\n", name, levels, n[key], 100 * won[key] / n[key], m,
           kills[key] / n[key], coins[key] / n[key], lost[key], finish[key]
  }
  function count(key, level, s, k, c, w, l, f) {
    n[key]++; secs[key, n[key]] = s; kills[key] += k; coins[key] += c; won[key] += w; lost[key] += l; finish[key] += f
    seen[key, level] = 1
  }
  /^run [0-9]+:/ {
    loc = $0; sub(/.*, location /, "", loc); sub(/,.*/, "", loc)
    level = $0; sub(/.*, level /, "", level); sub(/,.*/, "", level)
    level += 0
    if (level < first || level > last) next
    s = $0; sub(/.* after /, "", s); sub(/ s,.*/, "", s)
    k = $0; sub(/ kills.*/, "", k); sub(/.* s, /, "", k)
    c = $0; sub(/ coins.*/, "", c); sub(/.* kills, /, "", c)
    w = $0 ~ /: won after/; l = $0 ~ /: lost after/; f = l && $0 ~ /bunker at/
    count("loc" loc, level, s + 0, k + 0, c + 0, w, l, f); count("all", level, s + 0, k + 0, c + 0, w, l, f)
    count("loc" loc "@" level, level, s + 0, k + 0, c + 0, w, l, f)
    if (loc + 0 > locs) locs = loc + 0
  }
  END {
    printf "%s, levels %d-%d\n", p, first, last
    printf "%-8s %-14s %5s %6s %9s %7s %7s %6s %8s\n", "location", "levels", "runs", "won%", "median s", "kills", "coins",
           "lost", "finish"
    for (i = 0; i <= locs; i++) {
      row("loc " i, "loc" i)
      for (j = first; bylevel && j <= last; j++) row("", "loc" i "@" j)
    }
    row("all", "all")
  }'
