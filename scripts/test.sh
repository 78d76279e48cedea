#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer (with g++
# and with clang, warnings as errors), and runs every test with both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test
jobs="$(nproc)"
run_suite() {  # build dir, C compiler, C++ compiler
  CC="$2" CXX="$3" cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Debug -DJG_SANITIZE=ON -DJG_WERROR=ON -DJG_BENCH=OFF
  cmake --build "$1" -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$1" --output-on-failure -j"$jobs"
}
run_suite build/test gcc g++
run_suite build/clang clang clang++
./scripts/reliability-short.sh
