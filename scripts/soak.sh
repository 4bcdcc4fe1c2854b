#!/usr/bin/env bash
# Plays many headless stages in one process and prints its resident memory along the way, to
# show that a long session keeps a flat footprint: scripts/soak.sh [runs] [convoy binary]
# Prints the resident set at runs 10, 100, 500 and 1000 (those up to the number of runs) and
# fails when the last figure is more than 8 MB above the one at run 10.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-1000}
convoy=${2:-$root/build/release/convoy}
[ -x "$convoy" ] || { echo "soak: no convoy binary at $convoy (run scripts/build.sh release)" >&2; exit 2; }

data=$(mktemp -d)
fifo="$data/lines"
mkfifo "$fifo"
trap 'rm -rf "$data"' EXIT

# stdbuf makes convoy's standard output line-buffered, so each run's line arrives as it ends. One
# run more than asked keeps the process alive while the last figure is read.
stdbuf -oL "$convoy" --headless --runs "$((runs + 1))" --seed 1 --data-dir "$data/convoy" >"$fifo" &
pid=$!
first="" last=""
while IFS= read -r line; do
  case "$line" in
    "run "*:*)
      n=${line#run }
      n=${n%%:*}
      [ "$n" -gt "$runs" ] && continue
      case "$n" in
        10|100|500|1000)
          rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
          printf 'run %5d: resident %6.1f MB\n' "$n" "$(echo "$rss / 1024" | bc -l)"
          [ -z "$first" ] && first=$rss
          last=$rss
          ;;
      esac
      ;;
    summary:*) echo "$line (the last run is the extra one)" ;;
  esac
done <"$fifo"
wait "$pid"
if [ -n "$first" ] && [ $((last - first)) -gt 8192 ]; then
  echo "soak: resident memory grew by $(((last - first) / 1024)) MB after run 10" >&2
  exit 1
fi
