#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer (with g++
# and with clang, warnings as errors), and runs every test with both builds (the layer check
# too); then the same for the development build (-DJG_DEVELOPMENT=ON, which starts the debug
# options panel). The g++ build compiles the benchmarks as well, so they cannot rot unseen.
# Last, the short forms of the fuzz targets, the kill test and the soak.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --test --bench
jobs="$(nproc)"
run_suite() {  # build dir, C compiler, C++ compiler, further cmake arguments
  local dir="$1" cc="$2" cxx="$3"
  shift 3
  CC="$cc" CXX="$cxx" cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DJG_SANITIZE=ON -DJG_WERROR=ON "$@"
  cmake --build "$dir" -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}
run_suite build/test gcc g++ -DJG_BENCH=ON
run_suite build/clang clang clang++ -DJG_BENCH=OFF
run_suite build/dev gcc g++ -DJG_DEVELOPMENT=ON -DJG_BENCH=OFF
./scripts/reliability-short.sh
