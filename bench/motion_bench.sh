#!/usr/bin/env bash
# Moving pictures: what murava-convert makes of clips made here, in one run.
#   bench/motion_bench.sh [BUILD_DIR] [--long]   (default build)
# 1. Speed and memory: a 20-second 1080p H.264 video (and with --long a
#    10-minute one) converted at its own 25 fps with --fit-memory: tape
#    frames per second of CPU time (user + system, one core: the decoder
#    runs on one thread) and the peak resident memory.
# 2. The hold margin's sweep (murava_hold_sweep): stillness and fidelity.
# 3. The table: clip, frames, tape bytes and the mean OKLab error per cell
#    against the exact per-frame conversion (diffused frames as seen out of
#    focus), with and without --fit-memory, --hold and diffusion.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
long=0
for arg in "$@"; do
  case $arg in
    --long) long=1 ;;
    *) build=$arg ;;
  esac
done
tool=$build/convert/murava-convert
[ -x "$tool" ] || { echo "no $tool: build first"; exit 1; }
for needed in ffmpeg convert /usr/bin/time; do
  command -v "$needed" > /dev/null || { echo "$needed is not installed"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }

echo "== making the clips"
ff -f lavfi -i testsrc2=size=1920x1080:rate=25 -t 20 -c:v libx264 -preset veryfast -pix_fmt yuv420p "$work/hd20.mp4"
# A photograph stand-in (a plasma fractal with fine noise) panned across slowly.
convert -size 800x360 -seed 4 plasma:fractal -resize 2400x1080! -attenuate 0.2 +noise Gaussian "$work/photo.png"
ff -loop 1 -i "$work/photo.png" -vf "crop=1920:1080:x='t*40':y=0" -r 25 -t 12 -c:v libx264 -preset veryfast \
  -pix_fmt yuv420p "$work/pan.mp4"
# The photograph still, with fresh noise in every frame.
ff -loop 1 -i "$work/photo.png" -vf "scale=1440:1080,noise=alls=3:allf=t" -r 25 -t 8 -c:v libx264 -crf 12 \
  -preset veryfast -pix_fmt yuv420p "$work/still.mp4"
ff -i "$work/pan.mp4" -vf "fps=10,scale=320:-1:flags=area" "$work/pan.gif"
ff -i "$work/pan.mp4" -vf "fps=10,scale=320:-1:flags=area" -c:v libwebp_anim -lossless 1 -loop 0 "$work/pan.webp"

measure() {  # label, arguments...
  local label=$1; shift
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$tool" --report "$@" "$work/out.tap" > "$work/report"
  local frames user system rss
  frames=$(cut -d' ' -f1 "$work/report")
  read -r user system rss < "$work/time"
  awk -v label="$label" -v frames="$frames" -v user="$user" -v sys="$system" -v rss="$rss" 'BEGIN {
    cpu = user + sys
    printf "%-34s %6d tape frames %8.2f s CPU %8.1f frames/CPU s %7.1f MB peak\n", label, frames, cpu, frames / cpu, rss / 1024
  }'
}

echo "== speed and memory"
measure "1080p, 20 s, 25 fps" --fit-memory "$work/hd20.mp4"
measure "1080p, 20 s, --fps 10" --fps 10 --fit-memory "$work/hd20.mp4"
if [ $long = 1 ]; then
  ff -f lavfi -i testsrc2=size=1920x1080:rate=25 -t 600 -c:v libx264 -preset veryfast -pix_fmt yuv420p "$work/hd600.mp4"
  measure "1080p, 10 min, 25 fps" --fit-memory "$work/hd600.mp4"
fi

echo "== the hold margin"
"$build/bench/murava_hold_sweep"

echo "== clips"
printf "%-22s %-46s %7s %10s %10s\n" clip options frames "tape bytes" "mean error"
row() {  # clip label, file, options...
  local label=$1 file=$2; shift 2
  local status=0
  "$tool" --report "$@" "$file" "$work/row.tap" > "$work/report" 2> "$work/error" || status=$?
  if [ $status = 0 ]; then
    printf "%-22s %-46s %7s %10s %10s\n" "$label" "${*:-(defaults)}" "$(cut -d' ' -f1 "$work/report")" \
      "$(stat -c %s "$work/row.tap")" "$(sed 's/.*mean OKLab error \([0-9.]*\).*/\1/' "$work/report")"
  else
    printf "%-22s %-46s %s\n" "$label" "${*:-(defaults)}" "refused: $(sed 's/.*: The frames/the frames/' "$work/error")"
  fi
}
for clip in "1080p test card:hd20.mp4:--fps 10" "photo pan:pan.mp4:--fps 10" "photo pan 25 fps:pan.mp4:" \
            "still photo + noise:still.mp4:" "photo pan GIF:pan.gif:" "photo pan WebP:pan.webp:"; do
  IFS=: read -r label file rate <<< "$clip"
  for options in "" "--hold 0" "--fit-memory" "--fit-memory --hold 0" "--dither diffuse" "--dither diffuse --hold 0" \
                 "--dither diffuse --fit-memory" "--dither diffuse --fit-memory --hold 0" "--dither search" \
                 "--dither search --hold 0" "--dither search --fit-memory"; do
    # shellcheck disable=SC2086
    row "$label" "$work/$file" $rate $options
  done
done
