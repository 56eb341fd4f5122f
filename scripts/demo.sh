#!/usr/bin/env bash
# Builds Korvane and starts it on the simulated keyboard.
# Usage: scripts/demo.sh [device type]   (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"
exec build/release/bin/korvane-demo "$@"
