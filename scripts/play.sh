#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it in a window.
# Extra arguments go to the game, e.g. --data-dir DIR, --offline.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DJG_TESTS=OFF -DJG_BENCH=OFF > /dev/null
cmake --build build/release -j"$(nproc)" --target jigsaw-gallery
exec ./build/release/jigsaw-gallery "$@"
