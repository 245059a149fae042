#!/usr/bin/env bash
# The searched dither (--dither search) against none and error diffusion, in
# one run:
#   bench/dither_bench.sh [BUILD_DIR [PICTURE...]]   (default build)
# 1. Per picture, in screen and in display terms: the blurred error of none,
#    diffuse and search, search / diffuse, and the times of the choice of
#    cells and of the whole import (bench/DitherBench.cpp). The pictures:
#    scikit-image's sample photographs and illustrations (the Debian package
#    python3-skimage, fetched with apt-get download when it is not
#    installed), ImageMagick's built-in illustrations, and every PICTURE.
#    Goals: a mean ratio at most 0.55 in both terms, none above 0.9.
# 2. murava-convert with --dither search against --dither diffuse, best of
#    five runs each, on a 1024 x 768 PNG (goal: at most 3 times) and a
#    12-megapixel JPEG (goal: at most 1.5 times).
# 3. A change in the import dialog with the search (murava_import_bench's
#    BM_DialogPreviewChangeSearch; goal: at most 30 ms).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
tool=$build/bench/murava_dither_bench
convert_tool=$build/convert/murava-convert
[ -x "$tool" ] && [ -x "$convert_tool" ] || { echo "no $tool or $convert_tool: build first"; exit 1; }
command -v convert > /dev/null || { echo "ImageMagick's convert is not installed"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source scripts/photos.sh
photos=$(photos_folder "$work")
pictures=()
for name in astronaut.png chelsea.png coffee.png motorcycle_left.png retina.jpg rocket.jpg ihc.png \
  hubble_deep_field.jpg color.png logo.png; do
  pictures+=("$photos/$name")
done
convert wizard: "$work/wizard.png"
convert logo: "$work/imagemagick_logo.png"
convert rose: -resize 400% "$work/rose.png"
pictures+=("$work/wizard.png" "$work/imagemagick_logo.png" "$work/rose.png" "$@")

echo "== blurred error (mean OKLab distance per cell of the blurred mixes from the blurred averages)"
"$tool" "${pictures[@]}"

source bench/timing.sh

echo
echo "== murava-convert, best of five"
convert "$photos/motorcycle_left.png" -resize '1024x768!' "$work/picture.png"
convert "$photos/astronaut.png" -resize '4000x3000!' -attenuate 0.2 +noise Gaussian -quality 90 "$work/photo.jpg"
for input in picture.png:3 photo.jpg:1.5; do
  file=${input%%:*} goal=${input##*:}
  diffuse=$(best_of_five "$convert_tool" --dither diffuse "$work/$file" "$work/out.mrv")
  search=$(best_of_five "$convert_tool" --dither search "$work/$file" "$work/out.mrv")
  printf '%-12s diffuse %7.3f s  search %7.3f s  ratio %5.2f (goal: at most %s)\n' "$file" "$diffuse" "$search" \
    "$(python3 -c "print($search / $diffuse)")" "$goal"
done

echo
echo "== the import dialog"
"$build/bench/murava_import_bench" --benchmark_filter='BM_DialogPreviewChange' --benchmark_color=false 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | grep BM_ || true
