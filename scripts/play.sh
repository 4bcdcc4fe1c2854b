#!/usr/bin/env bash
# Sets up, builds and plays: scripts/play.sh [convoy flags...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release >/dev/null
exec "$root/build/release/convoy" "$@"
