#!/usr/bin/env bash
# Big canvases, small changes: what murava-convert costs for animations in
# which each frame draws a few pixels of a 4096 x 4096 canvas, in one run.
#   bench/canvas_bench.sh [BUILD_DIR]   (default build)
# The work should follow the bytes of input, not the canvas: only the cells
# a frame touches are summed again (decode/FrameConversion), and a WebP
# frame is drawn only in its own rectangle (decode/WebpCanvas). Goals: each
# clip converted in at most 5 s of CPU time (user + system).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tool=$build/convert/murava-convert
maker=$build/bench/murava_canvas_clips
for needed in "$tool" "$maker"; do
  [ -x "$needed" ] || { echo "no $needed: build first (with MURAVA_BENCH on)"; exit 1; }
done
command -v /usr/bin/time > /dev/null || { echo "/usr/bin/time is not installed"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$maker" "$work"

measure() {  # label, goal in seconds, clip
  local label=$1 goal=$2 clip=$3
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$tool" "$clip" "$work/out.tap" > /dev/null
  local user system rss
  read -r user system rss < "$work/time"
  awk -v label="$label" -v bytes="$(stat -c %s "$clip")" -v user="$user" -v sys="$system" -v rss="$rss" -v goal="$goal" 'BEGIN {
    cpu = user + sys
    printf "%-44s %6.1f KB in %6.2f s CPU (goal %g s: %.2f of it) %7.1f MB peak\n", label, bytes / 1024, cpu, goal, cpu / goal, rss / 1024
  }'
}

echo "== big canvas, small frames"
measure "GIF 4096 x 4096, 3,000 frames of 1 pixel" 5 "$work/pixels.gif"
measure "WebP 4096 x 4096, 500 frames of 2 x 2" 5 "$work/squares.webp"
