#!/usr/bin/env bash
# The browser build's figures, each beside the desktop build's in the same run: the size of what a
# player downloads (gzip -9), the time from start to the start panel, the frames a second of a
# played run, and headless stages under node against the native program. Each timing is repeated
# (CONVOY_REPEATS, default 3), the two kinds taking turns, and the median printed.
#
#   scripts/web-figures.sh    needs build/release (scripts/build.sh release) and the browser build
#                             and test set up (scripts/web-test.sh, once)
#
# The browser's times come from web/test/browser-test.mjs (a short play each time); the desktop's
# from a hidden window under Xvfb (--screenshot) and from --headless. Both draw in software here
# (Chromium's SwiftShader, Mesa's llvmpipe).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native="$root/build/release/convoy"
web="$root/build/web"
node_game="$root/build/web-build/convoy-node.js"
playwright="$root/build/web-test/node_modules/playwright-core"
repeats=${CONVOY_REPEATS:-3}
for f in "$native" "$web/convoy.wasm" "$node_game" "$playwright/package.json"; do
  [ -e "$f" ] || { echo "web-figures: $f is missing (see the usage at the top of $0)" >&2; exit 1; }
done
work=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now() { date +%s.%N; }
gz() { gzip -9c "$@" | wc -c; }

echo "== download, gzip -9 (bytes)"
web_total=0
for f in convoy.wasm convoy.data convoy.js index.html; do
  size=$(gz "$web/$f")
  web_total=$((web_total + size))
  printf '  web    %-12s %9d raw %9d gz\n' "$f" "$(stat -c %s "$web/$f")" "$size"
done
strip -o "$work/convoy" "$native"
native_bin=$(gz "$work/convoy")
native_data=$(tar -C "$root" -cf - data | gzip -9c | wc -c)
native_total=$((native_bin + native_data))
printf '  native convoy (stripped) %d gz, data/ %d gz (SDL2, Bullet, OpenAL and the font come from the system)\n' \
  "$native_bin" "$native_data"
printf '  total: web %d, native %d, web/native %.2f\n' "$web_total" "$native_total" \
  "$(echo "$web_total / $native_total" | bc -l)"
# The page carries its libraries and font; the desktop program takes them from the system. Counted
# in, the two hold the same parts.
libs=$(ldd "$native" | awk '/libSDL2|libBullet|libLinearMath|libopenal/ { print $3 }')
# shellcheck disable=SC2086
native_whole=$((native_total + $(cat $libs | gzip -9c | wc -c) + $(gz /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)))
printf '  with the libraries it loads (%s) and the font: native %d, web/native %.2f\n' \
  "$(echo "$libs" | xargs -n1 basename | tr '\n' ' ')" "$native_whole" "$(echo "$web_total / $native_whole" | bc -l)"

echo "== headless stages: --headless --runs 3 --seed 7 (seconds)"
: >"$work/node.t"
: >"$work/native.t"
for i in $(seq "$repeats"); do
  t=$(now)
  node --no-experimental-fetch "$node_game" --headless --runs 3 --seed 7 --data-dir "$work/node-$i" \
    >"$work/node.out"
  echo "$(now) - $t" | bc -l >>"$work/node.t"
  t=$(now)
  "$native" --headless --runs 3 --seed 7 --data-dir "$work/native-$i" >"$work/native.out"
  echo "$(now) - $t" | bc -l >>"$work/native.t"
done
node_s=$(median <"$work/node.t")
native_s=$(median <"$work/native.t")
printf '  node %.2f, native %.2f, node/native %.2f (median of %d)\n' "$node_s" "$native_s" \
  "$(echo "$node_s / $native_s" | bc -l)" "$repeats"
echo "  node:   $(tail -1 "$work/node.out")"
echo "  native: $(tail -1 "$work/native.out")"

echo "== start panel and played run"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web" >/dev/null 2>&1 &
server=$!
sleep 1
# The desktop's: launch to the second frame of a fresh profile's start panel (the window made,
# the data read, the picture saved, the program gone), then 20 s of the built-in player's run.
# shellcheck disable=SC2016
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  for i in $(seq "$2"); do
    t=$(date +%s.%N)
    "$0" --screenshot "$1/start-$i.png" --frames 2 --data-dir "$1/panel-$i" >/dev/null
    echo "$(date +%s.%N) - $t" | bc -l >>"$1/native-start.t"
    "$0" --screenshot "$1/play-$i.png" --frames 1200 --data-dir "$1/play-$i" |
      sed -n "s/.*, \([0-9.]*\) frames a second.*/\1/p" >>"$1/native-fps.t"
  done' "$native" "$work" "$repeats"
for i in $(seq "$repeats"); do
  CONVOY_URL="http://127.0.0.1:$port/" CONVOY_SHOTS="$work/web-$i" CONVOY_PLAYWRIGHT="$playwright" \
    node "$root/web/test/browser-test.mjs" >"$work/web-$i.out" || { cat "$work/web-$i.out"; exit 1; }
  python3 -c 'import json, sys; f = json.load(open(sys.argv[1])); print(f["startPanelMs"] / 1000, f["framesPerSecond"])' \
    "$work/web-$i/figures.json" >>"$work/web.t"
done
web_start=$(cut -d' ' -f1 "$work/web.t" | median)
web_fps=$(cut -d' ' -f2 "$work/web.t" | median)
native_start=$(median <"$work/native-start.t")
native_fps=$(median <"$work/native-fps.t")
printf '  to the start panel: web %.2f s (navigation to two frames drawn), native %.2f s (launch to exit after frame 2), web/native %.2f\n' \
  "$web_start" "$native_start" "$(echo "$web_start / $native_start" | bc -l)"
printf '  played run: web %.1f frames a second (headless Chromium, 20 s held fire), native %.1f (hidden window, built-in player, 1200 frames), web/native %.2f\n' \
  "$web_fps" "$native_fps" "$(echo "$web_fps / $native_fps" | bc -l)"
echo "  (medians of $repeats; web times: $(tr '\n' ';' <"$work/web.t"); native start: $(tr '\n' ' ' <"$work/native-start.t"); native fps: $(tr '\n' ' ' <"$work/native-fps.t"))"
