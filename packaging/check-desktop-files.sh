#!/bin/sh
# The desktop entry and the AppStream metadata against the desktop's own validators:
# check-desktop-files.sh PACKAGING_DIR. A validator that is missing fails the check: setup
# installs both (desktop-file-utils, appstream), so a skip would only hide a broken setup.
set -eu
dir=$1
for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "check-desktop-files: ${tool%%:*} is missing; scripts/setup.sh installs ${tool#*:}" >&2
    exit 1
  fi
done
# desktop-file-validate says nothing and exits 0 only when the entry is clean.
report=$(desktop-file-validate "$dir/convoy.desktop" 2>&1) || { echo "$report" >&2; exit 1; }
if [ -n "$report" ]; then
  echo "$report" >&2
  exit 1
fi
appstreamcli validate --no-net --explain "$dir"/*.metainfo.xml
