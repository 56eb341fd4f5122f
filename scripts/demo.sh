#!/usr/bin/env bash
# Builds Korvane and starts it on the simulated keyboard.
# Usage: scripts/demo.sh [device type]   (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh demo
source scripts/release.sh
configure_release
# Only what the demo runs: the program, its libraries and the resource file.
cmake --build build/release -j "$(nproc)" --target korvane-demo
exec build/release/bin/korvane-demo "$@"
