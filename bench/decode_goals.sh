#!/usr/bin/env bash
# The goals of picture decoding, measured in one run on one machine:
#   bench/decode_goals.sh [BUILD_DIR [--no-tall]]   (a Release tree; default build)
# For a 4000 x 3000 picture in each form: the peak memory of murava-convert
# importing it, against its own --version (PNG 8 and 16-bit, baseline JPEG,
# GIF, BMP, TIFF: at most 5 MB above; lossy WebP: 15 MB) or against the
# library's own tool decoding the same file (progressive JPEG, lossless
# WebP, which hold the whole picture inside the library: 5 MB above); and
# its time against that tool or the plainest library decode
# (bench/ReferenceDecode.cpp; a BMP: netpbm's bmptopnm), start-up included on both sides, the best
# of eleven runs each taken in turns (so a busy moment of the machine falls on both): at most
# 1.1 times. Then a 1 x 268,000,000 PNG with crop, pad and stretch against
# a plain libpng row loop: at most 1.2 times. Prints one row a measurement
# with its ratio and whether it meets its goal.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tall=${2:-}
murava=$build/convert/murava-convert
reference=$build/bench/murava_reference_decode
for tool in "$murava" "$reference"; do [ -x "$tool" ] || { echo "no $tool: build first"; exit 1; }; done
im=/usr/bin/convert
[ -x "$im" ] || im=$(command -v convert || true)
for tool in "$im" djpeg cjpeg dwebp cwebp bmptopnm; do
  command -v "$tool" > /dev/null || { echo "$tool is missing (imagemagick, libjpeg-turbo-progs, webp, netpbm)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The pictures: a plasma fractal with fine noise, 4000 x 3000.
"$im" -size 1000x750 -seed 8 plasma:fractal -resize 4000x3000! -attenuate 0.3 +noise Gaussian -depth 8 "$work/photo.ppm"
"$im" "$work/photo.ppm" -depth 8 "$work/photo.png"
"$im" "$work/photo.ppm" -depth 16 "$work/photo16.png"
cjpeg -quality 90 -outfile "$work/photo.jpg" "$work/photo.ppm"
cjpeg -quality 90 -progressive -outfile "$work/progressive.jpg" "$work/photo.ppm"
"$im" "$work/photo.ppm" "$work/photo.gif"
"$im" "$work/photo.ppm" -depth 8 "$work/photo.bmp"
"$im" "$work/photo.ppm" -depth 8 -compress lzw "$work/photo.tif"
cwebp -quiet -q 80 "$work/photo.ppm" -o "$work/photo.webp"
cwebp -quiet -lossless "$work/photo.ppm" -o "$work/lossless.webp"

peak_kb() {  # command...: its peak resident memory in kilobytes
  /usr/bin/time -f '%M' "$@" 2> "$work/time" > /dev/null || true
  tail -n 1 "$work/time"
}
seconds() {  # command...: the best of three wall-clock times
  python3 - "$@" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    took = time.perf_counter() - start
    best = took if best is None or took < best else best
print(f"{best:.3f}")
PY
}
paired_seconds() {  # mine... -- theirs...: the best of eleven wall-clock times each, taken in turns
  python3 - "$@" <<'PY'
import subprocess, sys, time
args = sys.argv[1:]
split = args.index("--")
commands = [args[:split], args[split + 1:]]
best = [None, None]
for _ in range(11):
    for k, command in enumerate(commands):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        took = time.perf_counter() - start
        best[k] = took if best[k] is None or took < best[k] else best[k]
print(f"{best[0]:.3f} {best[1]:.3f}")
PY
}
verdict() {  # ok?
  if [ "$1" = 1 ]; then echo "meets"; else echo "MISSES"; fi
}

base_kb=$(peak_kb "$murava" --version)
# Our own start-up, in every row's time: the floor of bench/convert_startup.sh.
echo "murava-convert --version: $(seconds "$murava" --version) s (start-up, included in each row's time)"
printf '%-22s %10s %10s %8s %6s  %9s %9s %6s %6s\n' form "peak MB" "base MB" "+MB" goal "s" "ref s" ratio goal
row() {  # label file mem-goal-MB base(version|tool) reference command...
  local label=$1 file=$2 goal=$3 base=$4
  shift 4
  local mine theirs base_used
  mine=$(peak_kb "$murava" "$file" "$work/out.mrv")
  if [ "$base" = tool ]; then base_used=$(peak_kb "$@"); else base_used=$base_kb; fi
  local t_mine t_ref
  read -r t_mine t_ref < <(paired_seconds "$murava" "$file" "$work/out.mrv" -- "$@")
  local tool_start=0
  [ "$base" = tool ] && tool_start=$(peak_kb "$1" -version)
  python3 - "$label" "$mine" "$base_used" "$goal" "$t_mine" "$t_ref" "$base_kb" "$tool_start" <<'PY'
import sys
label, mine, base, goal, t_mine, t_ref = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), float(sys.argv[6])
own_start, tool_start = int(sys.argv[7]), int(sys.argv[8])
extra = (mine - base) / 1024
ratio = t_mine / t_ref if t_ref > 0 else float("inf")
ok = lambda b: "meets" if b else "MISSES"
print(f"{label:<22} {mine/1024:10.1f} {base/1024:10.1f} {extra:8.1f} {ok(extra <= goal):>6}  {t_mine:9.3f} {t_ref:9.3f} {ratio:6.2f} {ok(ratio <= 1.1):>6}")
if tool_start:
    # How much of the difference is each program's own start.
    print(f"{'':<22} decoding alone: ours {(mine - own_start)/1024:.1f} MB over its start, the tool {(base - tool_start)/1024:.1f} MB over its start")
PY
}
row "PNG 8-bit" "$work/photo.png" 5 version "$reference" png "$work/photo.png"
row "PNG 16-bit" "$work/photo16.png" 5 version "$reference" png "$work/photo16.png"
row "JPEG baseline" "$work/photo.jpg" 5 version djpeg -scale 1/8 -outfile /dev/null "$work/photo.jpg"
row "JPEG progressive" "$work/progressive.jpg" 5 tool djpeg -scale 1/8 -outfile /dev/null "$work/progressive.jpg"
row "GIF" "$work/photo.gif" 5 version "$reference" gif "$work/photo.gif"
# A BMP has no library of its own, so its reference tool is netpbm's
# bmptopnm, the standard decoder that turns every pixel of the file into a
# PPM, as djpeg does a JPEG. A read of the file alone (the "bmp" of
# ReferenceDecode) touches no pixel: no decoder can come within 1.1 times
# of it once its program has started, and that floor is shown without a goal.
row "BMP" "$work/photo.bmp" 5 version bmptopnm "$work/photo.bmp"
echo "BMP read alone, no goal: $(seconds "$reference" bmp "$work/photo.bmp") s"
row "TIFF" "$work/photo.tif" 5 version "$reference" tiff "$work/photo.tif"
row "WebP lossy" "$work/photo.webp" 15 version dwebp -quiet -scale 500 375 -ppm "$work/photo.webp" -o /dev/null
row "WebP lossless" "$work/lossless.webp" 5 tool dwebp -quiet -scale 500 375 -ppm "$work/lossless.webp" -o /dev/null

[ "$tall" = --no-tall ] && exit 0
# The tall picture: one grey column of 268,000,000 rows, made by zlib directly.
python3 - "$work/tall.png" <<'PY'
import struct, sys, zlib
rows = 268_000_000
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, rows, 8, 0, 0, 0, 0)))
    packer = zlib.compressobj(6)
    piece = b"\x00\x80" * 1_000_000
    for _ in range(rows // 1_000_000):
        data = packer.compress(piece)
        if data: out.write(chunk(b"IDAT", data))
    out.write(chunk(b"IDAT", packer.flush()))
    out.write(chunk(b"IEND", b""))
PY
start=$(date +%s.%N); "$reference" png "$work/tall.png"; t_ref=$(python3 -c "import time; print(time.time() - $start)")
for fit in crop pad stretch; do
  start=$(date +%s.%N)
  "$murava" --fit "$fit" "$work/tall.png" "$work/out.mrv"
  t=$(python3 -c "import time; print(time.time() - $start)")
  python3 -c "t, r = $t, $t_ref; print(f'tall 1 x 268,000,000 --fit $fit: {t:.1f} s against {r:.1f} s, {t / r:.2f} times', 'meets' if t / r <= 1.2 else 'MISSES')"
done
