#!/bin/sh
# Installs the build into a fresh prefix (cmake --install, nothing system-wide) and plays two
# short headless runs with the installed binary from its installed data: check-install.sh
# BUILD_DIR.
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in games/convoy share/applications/convoy.desktop share/metainfo/io.github.convoy_game.Convoy.metainfo.xml \
         share/icons/hicolor/scalable/apps/convoy.svg share/man/man6/convoy.6.gz share/doc/convoy/copyright \
         share/convoy/data/rows.json share/convoy/data/stage.json; do
  [ -e "$tmp/prefix/$f" ] || { echo "check-install: $f was not installed" >&2; exit 1; }
done
zcat "$tmp/prefix/share/man/man6/convoy.6.gz" | grep -qF '\-\-version' || { echo "check-install: the man page lacks --version" >&2; exit 1; }
out=$("$tmp/prefix/games/convoy" --headless --runs 2 --frames 600 --data-dir "$tmp/data" 2>"$tmp/err")
echo "$out"
[ "$(echo "$out" | grep -c '^run [12]:')" -eq 2 ] || { echo "check-install: expected two run lines" >&2; exit 1; }
if grep -q "rows.json" "$tmp/err"; then
  cat "$tmp/err" >&2
  echo "check-install: the installed data was not read cleanly" >&2
  exit 1
fi
# A balance run's damaged file is named once, and the run still plays.
sed 's/"levelTime": 42.0/"levelTime": "soon"/' "$tmp/prefix/share/convoy/data/stage.json" >"$tmp/stage-soon.json"
"$tmp/prefix/games/convoy" --headless --frames 60 --data-dir "$tmp/data" --data "$tmp/stage-soon.json" >/dev/null 2>"$tmp/err"
[ "$(grep -c "stage-soon.json: bunker.levelTime" "$tmp/err")" -eq 1 ] || { cat "$tmp/err" >&2; echo "check-install: a damaged --data file was not named exactly once" >&2; exit 1; }
# The installed data is what it reads: a damaged installed file is reported (the checkout's copy
# is whole).
echo "{ damaged" >"$tmp/prefix/share/convoy/data/rows.json"
"$tmp/prefix/games/convoy" --headless --frames 60 --data-dir "$tmp/data" >/dev/null 2>"$tmp/err"
grep -q "rows.json" "$tmp/err" || { echo "check-install: the installed binary did not read its installed data" >&2; exit 1; }
# ...and only that: with the installed data gone it says so, rather than reading the checkout it
# was built from.
rm -r "$tmp/prefix/share/convoy/data"
"$tmp/prefix/games/convoy" --headless --frames 60 --data-dir "$tmp/data" >/dev/null 2>"$tmp/err" || true
grep -q "rows.json.*missing" "$tmp/err" || { cat "$tmp/err" >&2; echo "check-install: the installed binary read data it was not installed with" >&2; exit 1; }
"$tmp/prefix/games/convoy" --version | grep -qx "convoy [0-9.]*"
