#!/usr/bin/env bash
# Builds the game's Debian package into build/package (a release build, then CPack), checks it
# with lintian where lintian is installed, and plays two headless runs with the binary unpacked
# from it, so a package that cannot play is never handed out. Prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" release
out="$root/build/package"
rm -rf "$out"
mkdir -p "$out"
(cd "$out" && cpack -G DEB --config "$root/build/release/CPackConfig.cmake" >/dev/null)
deb=$(ls "$out"/*.deb)
if command -v lintian >/dev/null; then
  # Each tag left is explained in README.md (Packaging).
  lintian --fail-on error --suppress-tags-from-file "$root/packaging/lintian-accepted" "$deb"
else
  echo "package.sh: lintian is not installed (scripts/setup.sh installs it); the package is not checked" >&2
fi
unpacked="$out/unpacked"
dpkg-deb -x "$deb" "$unpacked"
[ -f "$unpacked/usr/share/convoy/data/rows.json" ] || { echo "package.sh: the package lacks the game's data" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$unpacked/usr/games/convoy" --headless --runs 2 --data-dir "$data"
echo "$deb"
