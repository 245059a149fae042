#!/usr/bin/env bash
# The heavy libraries load with their form: a still conversion maps neither
# the tape module's libraries (libspectrum, libsndfile) nor FFmpeg's nor
# libtiff, nor does a .tap (our own framing); a .tzx or .wav conversion maps
# the tape module's, a TIFF libtiff; and a converter without its modules
# says which file it could not load, and still converts a still.
#   tests/modules_test.sh MURAVA_CONVERT
set -euo pipefail
convert=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "modules_test: $*" >&2; exit 1; }
awk 'BEGIN { for (k = 0; k < 768; ++k) printf "%c", k % 72 }' > "$work/pic.mrv"
convert -size 64x48 xc:red "$work/red.tif"
convert -size 64x48 xc:red "$work/red.png"

# The libraries the dynamic loader starts in a run, one a line.
mapped() { LD_DEBUG=libs "$@" 2>&1 > /dev/null | sed -n 's/.*calling init: //p'; }
heavy='lib\(spectrum\|sndfile\|avcodec\|avformat\|tiff\)'
for run in "--version" "$work/pic.mrv $work/pic.atr" "$work/pic.mrv $work/pic.scr" "$work/pic.mrv $work/pic.png"; do
  # shellcheck disable=SC2086
  if mapped "$convert" $run | grep "$heavy"; then fail "murava-convert $run maps a module's library"; fi
done
# .tap is our own framing: it needs no module.
for run in "$work/pic.mrv $work/pic.tap" "$work/pic.tap $work/tape.atr"; do
  # shellcheck disable=SC2086
  if mapped "$convert" $run | grep "$heavy"; then fail "murava-convert $run maps a module's library"; fi
done
cmp "$work/pic.atr" "$work/tape.atr" || fail "mrv -> tap -> atr changed the picture"
for out in pic.tzx pic.wav; do
  libs=$(mapped "$convert" "$work/pic.mrv" "$work/$out")
  grep -q 'libspectrum' <<< "$libs" || fail "writing $out maps no libspectrum"
  if grep -q 'libav\(codec\|format\)' <<< "$libs"; then fail "writing $out maps FFmpeg"; fi
done
grep -q 'libsndfile' <<< "$(mapped "$convert" "$work/pic.mrv" "$work/again.wav")" || fail "writing a .wav maps no libsndfile"
grep -q 'libspectrum' <<< "$(mapped "$convert" "$work/pic.tzx" "$work/tzx.atr")" || fail "reading a .tzx maps no libspectrum"
cmp "$work/pic.atr" "$work/tzx.atr" || fail "mrv -> tzx -> atr changed the picture"
libs=$(mapped "$convert" "$work/red.tif" "$work/tif.mrv")
grep -q 'libtiff' <<< "$libs" || fail "reading a TIFF maps no libtiff"
if grep -q 'lib\(spectrum\|av\(codec\|format\)\)' <<< "$libs"; then fail "reading a TIFF maps another module's library"; fi
"$convert" "$work/red.png" "$work/png.mrv"
cmp "$work/tif.mrv" "$work/png.mrv" || fail "a TIFF through its module differs from the same picture as a PNG"

# Alone in a folder: the modules are neither beside it nor in a package's folder.
mkdir "$work/alone"
cp "$convert" "$work/alone/murava-convert"
alone=$work/alone/murava-convert
"$alone" "$work/pic.mrv" "$work/alone.atr" || fail "a still conversion needs a module"
cmp "$work/pic.atr" "$work/alone.atr" || fail "a still conversion without the modules differs"
"$alone" "$work/pic.mrv" "$work/alone.tap" || fail "a .tap needs a module"
cmp "$work/pic.tap" "$work/alone.tap" || fail "a .tap without the modules differs"
for run in "$work/pic.mrv $work/out.tzx" "$work/pic.mrv $work/out.wav" "$work/pic.tzx $work/out.atr"; do
  status=0
  # shellcheck disable=SC2086
  message=$("$alone" $run 2>&1) || status=$?
  [ "$status" = 1 ] || fail "murava-convert $run without the tape module exits $status, not 1"
  grep -q "murava-spectrum\.so" <<< "$message" || fail "murava-convert $run without the tape module says: $message"
  [ "$(wc -l <<< "$message")" = 1 ] || fail "murava-convert $run: not one line: $message"
done
status=0
message=$("$alone" "$work/red.tif" "$work/alone.mrv" 2>&1) || status=$?
[ "$status" = 1 ] || fail "a TIFF without its module exits $status, not 1"
grep -q "cannot load the picture reader for: .*red\.tif.*murava-tiff\.so" <<< "$message" || fail "a TIFF without its module says: $message"
[ -e "$work/alone.mrv" ] && fail "a TIFF without its module wrote its output"
echo "modules ok"
