#!/usr/bin/env bash
# Sets up the machine, builds the Release build and plays: in a window where a display exists,
# otherwise the headless demo. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release --target sideslip
exec ./build/release/app/sideslip "$@"
