#!/usr/bin/env bash
# Kills the save loop N times (default 1000) at random moments and checks every time that the
# files stay readable, nothing reported saved is lost and no temporary file is left after the
# next open. JG_KILL_SEED repeats a run.
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-1000}"
case "$kills" in ''|*[!0-9]*) echo "usage: $0 [N]" >&2; exit 2 ;; esac
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DJG_SANITIZE=ON -DJG_WERROR=ON -DJG_BENCH=OFF > /dev/null
cmake --build build/test -j"$(nproc)" --target reliability_tests save_loop_driver > /dev/null
JG_KILLS="$kills" ./build/test/reliability_tests --gtest_filter='KillDuringSaves.*'
