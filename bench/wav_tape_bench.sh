#!/usr/bin/env bash
# A long tape as sound: 138 frames that each change the whole screen, as a
# 128K animation tape written to .wav (about eleven minutes of audio), in
# one run against murava-convert --version on the same machine.
#   bench/wav_tape_bench.sh [BUILD_DIR]   (default build)
# Goals: at most 1 s wall clock (best of 3), and at most 20 MB of peak
# resident memory above --version's: the samples are streamed to the file,
# never held whole.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tool=$build/convert/murava-convert
[ -x "$tool" ] || { echo "no $tool: build first"; exit 1; }
command -v /usr/bin/time > /dev/null || { echo "/usr/bin/time is not installed"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Frame i: every cell a different attribute from frame i - 1's.
for i in $(seq 0 137); do
  python3 -c "import sys; sys.stdout.buffer.write(bytes(((k * 7 + $i * 13) % 128) | (0x40 if $i % 2 else 0) for k in range(768)))" \
    > "$work/$(printf 'f%03d' "$i").atr"
done

best_time=9999 best_rss=0
for run in 1 2 3; do
  /usr/bin/time -f "%e %M" -o "$work/time" "$tool" --machine 128 "$work"/f*.atr "$work/tape.wav"
  read -r seconds rss < "$work/time"
  best_time=$(awk -v a="$best_time" -v b="$seconds" 'BEGIN { print (b < a) ? b : a }')
  best_rss=$rss
done
/usr/bin/time -f "%M" -o "$work/time" "$tool" --version > /dev/null
base_rss=$(cat "$work/time")
bytes=$(stat -c %s "$work/tape.wav")
awk -v t="$best_time" -v rss="$best_rss" -v base="$base_rss" -v bytes="$bytes" 'BEGIN {
  above = (rss - base) / 1024
  printf "138 frames, 128K, to .wav (%.1f MB): %.2f s best of 3 (goal <= 1), %.1f MB peak above --version'"'"'s %.1f MB (goal <= 20)\n",
         bytes / 1e6, t, above, base / 1024
  exit (t <= 1 && above <= 20) ? 0 : 1
}'
