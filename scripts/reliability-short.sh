#!/usr/bin/env bash
# The short forms of the reliability runs that ctest does not make: each fuzz target for 20 s
# on its corpus, side by side. (The 50 kills and the 20,000-frame soak are ctest tests.)
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_JOBS="${FUZZ_JOBS:-6}" ./scripts/fuzz.sh 20
