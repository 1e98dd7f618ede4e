#!/usr/bin/env bash
# Sets up the machine, builds the Release build and plays: in a window where a display exists,
# otherwise level 1 played headless by the autopilot on a fresh data directory, with its
# summary. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release --target sideslip
exec ./build/release/app/sideslip "$@"
