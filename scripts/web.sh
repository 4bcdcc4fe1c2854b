#!/usr/bin/env bash
# The game in a browser: sets up Debian's emscripten, builds SDL2 and Bullet for it from Debian's
# own source packages (once), builds the game to WebAssembly into build/web and serves it on
# 127.0.0.1 with the address printed.
#
#   scripts/web.sh            set up, build, serve on port 8060
#   scripts/web.sh --port N   serve on another port
#   scripts/web.sh --no-serve set up and build only
#
# Everything it fetches or makes stays under build/ (build/web-deps for the libraries).
# CONVOY_JOBS sets the build's jobs (default 3); CONVOY_WERROR=ON makes the game's warnings errors
# here as in the desktop build, =OFF turns that off again, unset keeps the build tree's choice.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=8060
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --port=*) port=${1#--port=}; shift ;;
    --no-serve) serve=0; shift ;;
    *) echo "usage: scripts/web.sh [--port N] [--no-serve]" >&2; exit 2 ;;
  esac
done
jobs=${CONVOY_JOBS:-3}
deps="$root/build/web-deps"
prefix="$deps/prefix"
out="$root/build/web"

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# Debian's emscripten, and the packages whose headers or files the web build takes as they are.
need=()
for p in emscripten nlohmann-json3-dev libstb-dev fonts-dejavu-core dpkg-dev cmake ninja-build python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "web: installing ${need[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
# Debian's emscripten runs its JavaScript tools with node; they need Debian's acorn.
export NODE_PATH=/usr/share/nodejs
# The emscripten cache is written on first use; keep it out of the system folder and in build/.
export EM_CACHE="$deps/em-cache"
if [ ! -d "$EM_CACHE" ]; then
  mkdir -p "$deps"
  cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi

# The sources of SDL2 and Bullet, as Debian ships them. The system lists hold no deb-src lines,
# so a private list names the same archives for the sources alone.
fetch_sources() {
  mkdir -p "$deps/apt/lists/partial" "$deps/src"
  local list="$deps/apt/sources.list"
  : >"$list"
  local uris suites
  while read -r key value; do
    case "$key" in
      URIs:) uris=$value ;;
      Suites:) suites=$value
        for s in $suites; do echo "deb-src [trusted=no] $uris $s main" >>"$list"; done ;;
    esac
  done </etc/apt/sources.list.d/debian.sources
  sed -i 's/ \[trusted=no\]//' "$list"
  local apt_opts=(-o "Dir::Etc::sourcelist=$list" -o Dir::Etc::sourceparts=/nonexistent
                  -o "Dir::State::Lists=$deps/apt/lists" -o Debug::NoLocking=1)
  apt-get "${apt_opts[@]}" update -qq
  (cd "$deps/src" && apt-get "${apt_opts[@]}" source -qq libsdl2 bullet)
}
if ! ls -d "$deps"/src/libsdl2-2* >/dev/null 2>&1 || ! ls -d "$deps"/src/bullet-3* >/dev/null 2>&1; then
  echo "web: fetching the sources of libsdl2 and bullet"
  fetch_sources
fi
sdl_src=$(ls -d "$deps"/src/libsdl2-2*/ | head -1)
bullet_src=$(ls -d "$deps"/src/bullet-3*/ | head -1)

if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  echo "web: building SDL2 for the browser (a few minutes)"
  emcmake cmake -S "$sdl_src" -B "$deps/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$deps/sdl2-configure.log"
  cmake --build "$deps/sdl2-build" -j "$jobs" >"$deps/sdl2-build.log"
  cmake --install "$deps/sdl2-build" >/dev/null
fi
if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  echo "web: building Bullet for the browser"
  emcmake cmake -S "$bullet_src" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF >"$deps/bullet-configure.log"
  cmake --build "$deps/bullet-build" -j "$jobs" >"$deps/bullet-build.log"
  cmake --install "$deps/bullet-build" >/dev/null
fi

# The headers the game takes from Debian as they are (header-only libraries), without the rest of
# /usr/include, which is not for the browser.
mkdir -p "$deps/include"
ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"
ln -sfn /usr/include/stb "$deps/include/stb"

echo "web: building the game for the browser"
emcmake cmake -S "$root" -B "$root/build/web-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCONVOY_WEB_DEPS="$prefix" -DCONVOY_WEB_INCLUDE="$deps/include" ${CONVOY_WERROR:+-DCONVOY_WERROR="$CONVOY_WERROR"} \
  >"$deps/game-configure.log" ||
  { cat "$deps/game-configure.log"; exit 1; }
cmake --build "$root/build/web-build" -j "$jobs"
mkdir -p "$out"
cp "$root/build/web-build"/convoy.{js,wasm,data} "$root/web/index.html" "$out/"
echo "web: built $out (convoy.wasm $(du -k "$out/convoy.wasm" | cut -f1) KB, convoy.data $(du -k "$out/convoy.data" | cut -f1) KB)"

if [ "$serve" = 1 ]; then
  echo "web: serving the game at http://127.0.0.1:$port/ (Ctrl+C stops it)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
fi
