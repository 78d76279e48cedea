#!/usr/bin/env bash
# Peak resident memory of the player over one stage (headless autoplay to the result screen)
# and how often each font file is opened on the way.
#   bench/peak_memory.sh [path/to/jigsaw-gallery]     (default: build/rel/jigsaw-gallery)
# Needs /usr/bin/time and strace (Debian packages time and strace).
set -euo pipefail
player="${1:-build/rel/jigsaw-gallery}"
[ -x "$player" ] || { echo "no player at $player (build it first)" >&2; exit 1; }
for tool in /usr/bin/time strace; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
args=(--headless --autoplay --frames 3000 --data-dir "$work/data")

/usr/bin/time -f '%M' -o "$work/rss" "$player" "${args[@]}" >"$work/out" 2>&1
peak_kib="$(tail -n 1 "$work/rss")"
echo "peak_rss_mib $(awk -v k="$peak_kib" 'BEGIN { printf "%.1f", k / 1024 }')"
grep -m1 "result screen" "$work/out" || echo "(the run did not reach the result screen)"

rm -rf "$work/data"
strace -f -e trace=openat -o "$work/trace" "$player" "${args[@]}" >/dev/null 2>&1
echo "font file opens:"
grep -oE '"[^"]+\.(ttc|ttf|otf)"' "$work/trace" | sort | uniq -c | sort -rn
