#!/usr/bin/env bash
# Start-up of the converter and what it maps, measured in one run:
#   bench/convert_startup.sh [BUILD_DIR]   (a Release tree; default build)
# murava-convert --version against the least QtCore program that answers
# --version (bench/MinimalQtCore.cpp): the best of 40 interleaved runs each,
# goal at most 1.5 times; their peak memory; the shared libraries each run
# maps (the dynamic loader's init calls): a still conversion and the
# window map no FFmpeg library, a video conversion does (the module
# murava-video.so, opened when a video is read). Prints one row a
# measurement and whether it meets its goal.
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

# The libraries a run maps, and whether FFmpeg's are among them.
libraries() { LD_DEBUG=libs "$@" 2>&1 > /dev/null | grep -c 'calling init:' || true; }
ffmpeg_mapped() { LD_DEBUG=libs "$@" 2>&1 > /dev/null | grep -c 'calling init:.*libav\(codec\|format\)' || true; }
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=size=320x240:rate=25 -t 1 -c:v libx264 "$work/clip.mp4"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=size=320x240 -frames:v 1 "$work/still.png"
for run in "--version" "still $work/still.png $work/out.mrv" "video $work/clip.mp4 $work/out.tap"; do
  read -r label args <<< "$run"
  [ "$label" = --version ] && args=--version
  # shellcheck disable=SC2086
  count=$(libraries "$murava" $args); ff=$(ffmpeg_mapped "$murava" $args)
  want=0; [ "$label" = video ] && want=1
  echo "murava-convert $label: $count libraries, FFmpeg mapped: $ff ($( [ "$(( ff > 0 ))" = "$want" ] && echo meets || echo MISSES))"
done
echo "minimal QtCore --version: $(libraries "$minimal" --version) libraries"

# The window, up on the offscreen platform: FFmpeg is not in its memory map.
if [ -x "$window" ]; then
  QT_QPA_PLATFORM=offscreen "$window" > /dev/null 2>&1 &
  pid=$!
  sleep 2
  mapped=$(grep -c 'libav\(codec\|format\)' "/proc/$pid/maps" || true)
  total=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | sort -u | wc -l)
  kill "$pid"; wait "$pid" 2> /dev/null || true
  echo "window: $total libraries mapped, FFmpeg's: $mapped ($(verdict "$(( mapped == 0 ))"))"
fi
