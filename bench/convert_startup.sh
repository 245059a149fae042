#!/usr/bin/env bash
# Start-up of the converter and what it maps, measured in one run:
#   bench/convert_startup.sh [BUILD_DIR]   (a Release tree; default build)
# murava-convert --version against the least QtCore program that answers
# --version (bench/MinimalQtCore.cpp): the best of 40 interleaved runs each,
# goal at most 1.5 times; their peak memory; the shared libraries each run
# maps (the dynamic loader's init calls): a still conversion and the
# window map neither FFmpeg's libraries nor libspectrum and libsndfile, a
# video conversion maps FFmpeg's (the module murava-video.so, opened when a
# video is read), a tape conversion libspectrum and libsndfile (the module
# murava-spectrum.so, opened when a tape or a snapshot is read or written).
# Prints one row a measurement and whether it meets its goal.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
murava=$build/convert/murava-convert
minimal=$build/bench/murava_minimal_qtcore
window=$build/app/murava
for tool in "$murava" "$minimal"; do [ -x "$tool" ] || { echo "no $tool: build first"; exit 1; }; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

verdict() { if [ "$1" = 1 ]; then echo meets; else echo MISSES; fi; }

python3 - "$murava" "$minimal" <<'PY'
import subprocess, sys, time
runs = {"murava-convert --version": [sys.argv[1], "--version"], "minimal QtCore --version": [sys.argv[2], "--version"]}
best = {k: None for k in runs}
for _ in range(40):
    for name, command in runs.items():
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        took = time.perf_counter() - start
        best[name] = took if best[name] is None or took < best[name] else best[name]
ours, floor = best["murava-convert --version"], best["minimal QtCore --version"]
ratio = ours / floor
print(f"start-up: murava-convert --version {ours * 1000:.1f} ms, minimal QtCore {floor * 1000:.1f} ms, "
      f"{ratio:.2f} times (goal 1.5): {'meets' if ratio <= 1.5 else 'MISSES'}")
PY

peak_kb() { /usr/bin/time -f '%M' "$@" 2> "$work/time" > /dev/null || true; tail -n 1 "$work/time"; }
echo "peak memory: murava-convert --version $(( $(peak_kb "$murava" --version) / 1024 )) MB," \
     "minimal QtCore $(( $(peak_kb "$minimal" --version) / 1024 )) MB"

# The libraries a run maps, and how many of FFmpeg's (libavcodec,
# libavformat) and of the tape module's (libspectrum, libsndfile) are among them.
ffmpeg_libs='libav\(codec\|format\)'
tape_libs='lib\(spectrum\|sndfile\)'
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=size=320x240:rate=25 -t 1 -c:v libx264 "$work/clip.mp4"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=size=320x240 -frames:v 1 "$work/still.png"
# label, the FFmpeg and tape libraries it should map, its arguments
for run in "--version 0 0" "still 0 0 $work/still.png $work/out.mrv" "still-atr 0 0 $work/still.png $work/out.atr" \
           "still-scr 0 0 $work/still.png $work/out.scr" "still-png 0 0 $work/still.png $work/out.png" \
           "tape 0 2 $work/still.png $work/out.wav" "video 2 2 $work/clip.mp4 $work/out.tzx"; do
  read -r label want_ff want_tape args <<< "$run"
  [ "$label" = --version ] && args=--version
  # shellcheck disable=SC2086
  LD_DEBUG=libs "$murava" $args 2>&1 > /dev/null | grep 'calling init:' > "$work/libs" || true
  count=$(wc -l < "$work/libs"); ff=$(grep -c "$ffmpeg_libs" "$work/libs" || true); tape=$(grep -c "$tape_libs" "$work/libs" || true)
  echo "murava-convert $label: $count libraries, FFmpeg's mapped: $ff of 2, libspectrum and libsndfile: $tape of 2" \
       "($(verdict "$(( ff == want_ff && tape == want_tape ))"))"
done
echo "minimal QtCore --version: $(LD_DEBUG=libs "$minimal" --version 2>&1 > /dev/null | grep -c "calling init:" || true) libraries"

# The window, up on the offscreen platform: neither FFmpeg nor libspectrum
# nor libsndfile is in its memory map.
if [ -x "$window" ]; then
  QT_QPA_PLATFORM=offscreen "$window" > /dev/null 2>&1 &
  pid=$!
  sleep 2
  libs=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | sort -u)
  kill "$pid"; wait "$pid" 2> /dev/null || true
  total=$(grep -c . <<< "$libs" || true)
  mapped=$(grep -c "$ffmpeg_libs" <<< "$libs" || true); tape=$(grep -c "$tape_libs" <<< "$libs" || true)
  echo "window: $total libraries mapped, FFmpeg's: $mapped, libspectrum and libsndfile: $tape" \
       "($(verdict "$(( mapped == 0 && tape == 0 ))"))"
fi
