#!/usr/bin/env bash
# The browser test: builds the game for the browser (scripts/web.sh), serves it on 127.0.0.1 and
# plays it in Debian's headless Chromium through Playwright (web/test/browser-test.mjs). The
# screenshots and the figures go to build/web-test/shots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/build/web-test"
mkdir -p "$work"

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
need=()
for p in chromium nodejs npm python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# A node that came with the machine will do as well as Debian's.
if command -v node >/dev/null && command -v npm >/dev/null; then
  need=("${need[@]/nodejs}")
  need=("${need[@]/npm}")
fi
read -r -a need <<<"${need[*]}"
if [ ${#need[@]} -gt 0 ]; then
  echo "web-test: installing ${need[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
if [ ! -f "$work/node_modules/playwright-core/package.json" ]; then
  echo "web-test: installing playwright-core from npm"
  (cd "$work" && npm install --no-audit --no-fund --loglevel=error playwright-core@1.65.1)
fi

"$root/scripts/web.sh" --no-serve

# A free port on the loopback, and a server there for the length of the test.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web" >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

rm -rf "$work/shots"
CONVOY_URL="http://127.0.0.1:$port/" CONVOY_SHOTS="$work/shots" \
  CONVOY_PLAYWRIGHT="$work/node_modules/playwright-core" node "$root/web/test/browser-test.mjs"
