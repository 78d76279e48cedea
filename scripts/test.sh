#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DJG_SANITIZE=ON -DJG_BENCH=OFF
cmake --build build/test -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/test --output-on-failure -j"$(nproc)"
./scripts/reliability-short.sh
