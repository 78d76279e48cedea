#!/usr/bin/env bash
# Runs the real scene for FRAMES frames (default 100000) of random pointer input from SEED
# (default 1) under the sanitizers: no error line, every screen reached, memory flat.
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-100000}"
seed="${2:-1}"
case "$frames$seed" in ''|*[!0-9]*) echo "usage: $0 [FRAMES] [SEED]" >&2; exit 2 ;; esac
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DJG_SANITIZE=ON -DJG_WERROR=ON -DJG_BENCH=OFF > /dev/null
cmake --build build/test -j"$(nproc)" --target reliability_tests > /dev/null
SDL_VIDEODRIVER=dummy JG_SOAK_FRAMES="$frames" JG_SOAK_SEED="$seed" ./build/test/reliability_tests --gtest_filter='Soak.*'
