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
# 4. Hostile clips that no tape holds (frames a million seconds late, a
#    100,000 s jump, GIF frames of 655 s, WebP frames of 16,777 s, 100,000
#    GIF frames of 1 x 1) on both machines, with and without --fit-memory:
#    the time and peak memory of their refusal (goals: under 2 s and 200 MB;
#    3 s for the 100,000 frames), and a 60-second 720p clip that does not fit
#    a 48K refused in a fraction of the time its whole decode takes (goal:
#    at most half), measured in the same run.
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
for needed in ffmpeg convert img2webp /usr/bin/time; do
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

echo "== hostile clips"
# GIF bytes written here: a 1 x 1 screen of two colours, then records of one
# pixel, each a graphics control (its delay in hundredths, little-endian)
# and an image whose LZW data is clear, the pixel, end (3-bit codes).
gif_head() { printf 'GIF89a\x01\x00\x01\x00\xf0\x00\x00\x00\x00\x00\xff\xff\xff'; }
gif_pair() {  # delay as two escaped bytes: a black record and a white one
  local record='\x21\xf9\x04\x00'$1'\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02'
  printf "$record"'\x44\x01\x00'"$record"'\x4c\x01\x00'
}
pixel_gif() {  # file, pairs of records, delay bytes
  gif_pair "$3" > "$work/pair"
  while [ "$(stat -c %s "$work/pair")" -lt $(($2 * 46)) ]; do cat "$work/pair" "$work/pair" > "$work/pairs"; mv "$work/pairs" "$work/pair"; done
  { gif_head; head -c $(($2 * 46)) "$work/pair"; printf '\x3b'; } > "$1"
}
pixel_gif "$work/many.gif" 50000 '\x0a\x00'   # 100,000 frames of 1 x 1, 10 hundredths each
pixel_gif "$work/slow.gif" 500 '\xff\xff'     # 1000 frames of 655.35 s
ff -f lavfi -i testsrc2=size=320x240:rate=25 -frames:v 3 -vf "setpts='if(eq(N,2),1000000/TB,N/25/TB)'" \
  -fps_mode passthrough -c:v libx264 "$work/late.mkv"
ff -f lavfi -i testsrc2=size=320x240:rate=25 -frames:v 50 -vf "setpts='if(gte(N,25),(100000+N/25)/TB,N/25/TB)'" \
  -fps_mode passthrough -c:v libx264 "$work/jump.mkv"
convert -size 64x48 xc:red "$work/red.png"
convert -size 64x48 xc:blue "$work/blue.png"
img2webp -lossless -d 16777215 "$work/red.png" "$work/blue.png" "$work/red.png" "$work/blue.png" -o "$work/slow.webp" > /dev/null 2>&1
ff -f lavfi -i testsrc2=size=1280x720:rate=25 -t 60 -c:v libx264 -preset veryfast -pix_fmt yuv420p "$work/hd60.mp4"

refusal() {  # label, arguments...: seconds and peak memory of a run that must be refused
  local label=$1 status=0; shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$tool" "$@" "$work/refused.tap" > /dev/null 2> "$work/error" || status=$?
  local seconds rss
  read -r seconds rss < <(tail -1 "$work/time")  # after time's line on the exit status
  awk -v label="$label" -v s="$seconds" -v rss="$rss" -v status="$status" -v wrote="$([ -e "$work/refused.tap" ] && echo 1 || echo 0)" 'BEGIN {
    printf "%-48s %6.2f s %7.1f MB  exit %d%s\n", label, s, rss / 1024, status, wrote ? ", WROTE A TAPE" : ""
  }'
  rm -f "$work/refused.tap"
}
for clip in "frames 1,000,000 s late (mkv):late.mkv" "a 100,000 s jump (mkv):jump.mkv" "1000 GIF frames of 655 s:slow.gif" \
            "4 WebP frames of 16,777 s:slow.webp" "100,000 GIF frames of 1 x 1:many.gif"; do
  IFS=: read -r label file <<< "$clip"
  for machine in 48 128; do
    for fit in "" --fit-memory; do
      # shellcheck disable=SC2086
      refusal "$label, $machine $fit" --machine $machine $fit "$work/$file"
    done
  done
done
sed 's/^/  last message: /' "$work/error"

# The whole decode: the same clip converted on a 128K with --fit-memory, which holds it.
/usr/bin/time -f "%e" -o "$work/whole" "$tool" --machine 128 --fit-memory "$work/hd60.mp4" "$work/whole.tap"
/usr/bin/time -f "%e" -o "$work/early" "$tool" "$work/hd60.mp4" "$work/early.tap" 2> "$work/error" || true
/usr/bin/time -f "%e" -o "$work/ffmpeg" ffmpeg -nostdin -loglevel error -threads 1 -i "$work/hd60.mp4" -f null -
awk -v whole="$(tail -1 "$work/whole")" -v early="$(tail -1 "$work/early")" -v ff="$(tail -1 "$work/ffmpeg")" 'BEGIN {
  printf "60 s 720p on a 48K: refused in %.2f s, whole conversion %.2f s (ratio %.2f), FFmpeg decode alone %.2f s (ratio %.2f)\n",
         early, whole, early / whole, ff, early / ff
}'
sed 's/^/  its message: /' "$work/error"
