#!/usr/bin/env bash
# murava-convert against ImageMagick on the same job, side by side in one run:
# a 4000 x 3000 JPEG to the 32 x 24 cells, box-filtered in linear light and
# remapped to the 72 display colours without dithering.
#   bench/import_vs_imagemagick.sh [BUILD_DIR [PHOTO...]]   (default build)
# Prints the best of five runs of each and their ratio, then the mean OKLab
# error per cell of both results on the test picture and on every PHOTO
# given (bench/ImportError.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
convert_tool=$build/convert/murava-convert
im=$(command -v convert || true)
if [ -z "$im" ]; then echo "ImageMagick's convert is not installed: nothing to compare"; exit 0; fi
[ -x "$convert_tool" ] || { echo "no $convert_tool: build first"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The test photograph: a plasma fractal with some fine detail, 4000 x 3000.
"$im" -size 1000x750 -seed 8 plasma:fractal -resize 4000x3000! -attenuate 0.3 +noise Gaussian \
  -quality 90 "$work/photo.jpg"

# PALETTE.png: the 72 display colours, from the indexed view of a picture
# holding every mix once.
python3 -c 'import sys; sys.stdout.buffer.write(bytes(k % 72 for k in range(768)))' > "$work/mixes.mrv"
"$convert_tool" "$work/mixes.mrv" "$work/mixes.png"
"$im" "$work/mixes.png" -unique-colors "$work/PALETTE.png"

source bench/timing.sh

ours=$(best_of_five "$convert_tool" --match display "$work/photo.jpg" "$work/ours.mrv")
theirs=$(best_of_five "$im" "$work/photo.jpg" -colorspace RGB -filter box -resize '32x24!' -colorspace sRGB \
  +dither -remap "$work/PALETTE.png" "$work/theirs.png")
printf 'murava-convert  %8.3f s\nImageMagick     %8.3f s\nratio           %8.3f (goal: at most 0.25)\n' \
  "$ours" "$theirs" "$(python3 -c "print($ours / $theirs)")"

error_tool=$build/bench/murava_import_error
[ -x "$error_tool" ] || exit 0
for photo in "$work/photo.jpg" "$@"; do
  echo
  echo "== $(basename "$photo")"
  "$im" "$photo" -colorspace RGB -filter box -resize '32x24!' -colorspace sRGB +dither -remap "$work/PALETTE.png" \
    "$work/remapped.png"
  "$error_tool" "$photo" "$work/remapped.png"
done
