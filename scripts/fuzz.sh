#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for SECONDS (default 600) on its seed corpus. New inputs go to
# build/fuzz/corpus/<target> (kept between runs), crash inputs to fuzz/findings/.
# FUZZ_JOBS targets run side by side (default 3). Exit status 1 when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
jobs="${FUZZ_JOBS:-3}"
case "$seconds" in ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;; esac

if [ ! -f build/fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DJG_FUZZ=ON -DJG_WERROR=ON -DJG_TESTS=OFF -DJG_BENCH=OFF > /dev/null
fi
cmake --build build/fuzz -j"$(nproc)" --target fuzz_targets > build/fuzz/build.log 2>&1 || {
  cat build/fuzz/build.log >&2
  exit 1
}

root="$PWD"
mkdir -p fuzz/findings build/fuzz/logs
run_one() {
  local target="$1" seconds="$2" root="$3"
  local work="$root/build/fuzz/corpus/$target" log="$root/build/fuzz/logs/$target.log"
  mkdir -p "$work"
  # The run starts in the findings folder so that nothing else (crash-* files) lands in the tree.
  if (cd "$root/fuzz/findings" && "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=30 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$root/fuzz/findings/$target-" \
        "$work" "$root/fuzz/corpus/$target") > "$log" 2>&1; then
    echo "$target: $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$') runs in ${seconds}s, no finding"
  else
    echo "$target: FINDING (see $log and fuzz/findings/$target-*)"
    grep -E 'ERROR|fuzz check failed|SUMMARY|Test unit written' "$log" | head -5 | sed 's/^/  /'
    return 1
  fi
}
export -f run_one
targets=(piece_positions_fuzz stores_fuzz png_decode_fuzz download_response_fuzz rich_text_fuzz command_line_fuzz)
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$root"
