#!/usr/bin/env bash
# Installs the Debian packages the build and CI need, when any is missing: clang builds the
# sanitizer flavour and the fuzz target (libclang-rt-14-dev holds libFuzzer and the sanitizer
# runtimes), clang-tidy and python3 (the layer check) run in CI.
set -euo pipefail
packages=(cmake g++ ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev
          libsdl2-dev libepoxy-dev libopenal-dev libstb-dev fonts-dejavu-core libgl1-mesa-dri libegl1
          xvfb xauth nlohmann-json3-dev clang-format ccache clang-14 clang-tidy-14 clang-format-14
          libclang-rt-14-dev python3 libfontconfig-dev desktop-file-utils appstream lintian dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
