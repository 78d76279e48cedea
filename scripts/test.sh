#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer (with g++
# and with clang, warnings as errors), and runs every test with both builds (the layer check too).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test --bench
jobs="$(nproc)"
run_suite() {  # build dir, C compiler, C++ compiler, extra cmake options
  CC="$2" CXX="$3" cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Debug -DJG_SANITIZE=ON -DJG_WERROR=ON "${@:4}"
  cmake --build "$1" -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$1" --output-on-failure -j"$jobs"
}
# The g++ build compiles the benchmarks too, so they cannot rot unseen.
run_suite build/test gcc g++ -DJG_BENCH=ON
run_suite build/clang clang clang++ -DJG_BENCH=OFF
