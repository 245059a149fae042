#!/usr/bin/env bash
# What hostile videos cost the converter before it refuses them, measured in
# one run: bench/video_hostile.sh [BUILD_DIR]   (a Release tree; default build)
# Clips made by ffmpeg, then cut, overwritten or given a lying Matroska
# header. For each: the exit status and message, the time and the peak
# memory; goals: refused (exit 1), and a declared size past the limit
# refused within 100 MB (before any frame is probed or decoded).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
murava=$build/convert/murava-convert
[ -x "$murava" ] || { echo "no $murava: build first"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=size=512x384:rate=25 -t 4 -c:v libx264 "$work/clip.mkv"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=size=512x384:rate=25 -t 4 -c:v libx264 -movflags +faststart "$work/first.mp4"
python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
mkv = open(f"{work}/clip.mkv", "rb").read()
def sized(w, h):  # PixelWidth (B0) and PixelHeight (BA), two bytes each
    return mkv.replace(b"\xb0\x82\x02\x00", b"\xb0\x82" + w.to_bytes(2, "big"), 1).replace(
        b"\xba\x82\x01\x80", b"\xba\x82" + h.to_bytes(2, "big"), 1)
open(f"{work}/claims-16000.mkv", "wb").write(sized(16000, 16000))
open(f"{work}/claims-8k.mkv", "wb").write(sized(7680, 4320))
open(f"{work}/cut.mkv", "wb").write(mkv[: len(mkv) // 2])
mp4 = open(f"{work}/first.mp4", "rb").read()
for p in (10, 50, 90):
    open(f"{work}/cut{p}.mp4", "wb").write(mp4[: len(mp4) * p // 100])
noisy = bytearray(mp4)
random.seed(5)
for k in range(len(noisy) * 2 // 5, len(noisy) * 3 // 5):
    noisy[k] = random.randrange(256)
open(f"{work}/middle.mp4", "wb").write(bytes(noisy))
PY
printf '%-18s %6s %8s %8s  %s\n' clip exit "s" "peak MB" message
for clip in claims-16000.mkv claims-8k.mkv cut.mkv cut10.mp4 cut50.mp4 cut90.mp4 middle.mp4; do
  status=0
  /usr/bin/time -f '%e %M' -o "$work/time" "$murava" "$work/$clip" "$work/out.tap" 2> "$work/err" > /dev/null || status=$?
  read -r seconds kb < <(tail -n 1 "$work/time")
  message=$(sed "s|$work/||" "$work/err")
  goal=meets
  [ "$clip" = claims-8k.mkv ] || [ "$status" = 1 ] || goal=MISSES
  [ "$clip" != claims-16000.mkv ] || [ "$kb" -le 102400 ] || goal=MISSES
  printf '%-18s %6s %8s %8s  %s (%s)\n' "$clip" "$status" "$seconds" "$((kb / 1024))" "${message:-tape written}" "$goal"
done
