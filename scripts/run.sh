#!/usr/bin/env bash
# Sets up what is missing, builds the game into build/ and starts it from there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target zolvena -j "$(nproc)"
exec ./build/zolvena "$@"
