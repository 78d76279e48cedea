#!/usr/bin/env bash
# Fails when a layer includes a layer above it: engine < game < content < app.
# The compiler cannot see this: every layer shares one include root.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"
status=0
check() {  # layer, pattern of the layers it must not include
  local found
  found="$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($2)/" "$1" --include='*.hpp' --include='*.cpp' || true)"
  if [ -n "$found" ]; then
    echo "$1/ includes a layer above it:" >&2
    echo "$found" >&2
    status=1
  fi
}
check engine 'game|content|app'
check game 'content|app'
check content 'app'
check tests/engine 'game|content|app'
check tests/game 'content|app'
# The test doubles sit above the shipped code: only tests, benchmarks and fuzz targets use them.
found="$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/testing/' engine game content app \
  --exclude-dir=testing --include='*.hpp' --include='*.cpp' || true)"
if [ -n "$found" ]; then
  echo "shipped code includes the engine's test doubles:" >&2
  echo "$found" >&2
  status=1
fi
exit "$status"
