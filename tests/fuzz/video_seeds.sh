#!/usr/bin/env bash
# The seeds of fuzz_decode_video: clips of 16 x 16 pixels and three frames,
# one in each container the converter reads, as small as ffmpeg makes them.
#   tests/fuzz/video_seeds.sh CORPUS_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
clip() {  # name, ffmpeg output options...
  local name=$1; shift
  ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=16x16:rate=5 -t 0.6 -fflags +bitexact -map_metadata -1 \
    "$@" "$out/$name"
}
h264=(-c:v libx264 -preset ultrafast -crf 40 -bsf:v filter_units=remove_types=6)  # no SEI: x264's settings text
clip seed.mp4 "${h264[@]}"
clip seed-first.mp4 "${h264[@]}" -movflags +faststart
clip seed.mkv "${h264[@]}"
clip seed.webm -c:v libvpx -b:v 20k
clip seed.avi -c:v mpeg4 -q:v 20
