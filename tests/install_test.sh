#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the desktop integration:
# the programs, the desktop file, the icon, the manual pages and the MIME
# types, and that the MIME database built from them knows our files.
set -euo pipefail
build=$1
here=$(dirname "$(realpath "$0")")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }
cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/murava bin/murava-convert share/applications/murava.desktop \
         share/icons/hicolor/scalable/apps/murava.svg \
         share/man/man1/murava.1.gz share/man/man1/murava-convert.1.gz \
         share/mime/packages/murava.xml share/doc/murava/copyright share/doc/murava/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "missing: $f"
done
[ -x "$prefix/bin/murava" ] && [ -x "$prefix/bin/murava-convert" ]
"$prefix/bin/murava-convert" --help | grep '^usage: murava-convert' > /dev/null

# The video reader and the tape forms are modules of their own, side by
# side, found from the installed program; the programs themselves link no
# FFmpeg, libspectrum or libsndfile.
video=$(find "$prefix" -name murava-video.so)
[ -n "$video" ] || fail "no murava-video.so installed"
spectrum=$(find "$prefix" -name murava-spectrum.so)
[ "$(dirname "$spectrum")" = "$(dirname "$video")" ] || fail "murava-spectrum.so is not installed beside murava-video.so: '$spectrum'"
for program in "$prefix"/bin/*; do
  if readelf -d "$program" | grep -q 'NEEDED.*\(libav\|libspectrum\|libsndfile\)'; then fail "$program links a module's library"; fi
done
awk 'BEGIN { for (k = 0; k < 768; ++k) printf "%c", k % 72 }' > "$prefix/pic.mrv"
"$prefix/bin/murava-convert" "$prefix/pic.mrv" "$prefix/pic.tzx" || fail "the installed converter does not write a tape"
"$prefix/bin/murava-convert" "$prefix/pic.tzx" "$prefix/back.mrv" || fail "the installed converter does not read a tape"
cmp "$prefix/pic.mrv" "$prefix/back.mrv" || fail "mrv -> tzx -> mrv changed the picture"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=size=320x240:rate=10 -t 1 -c:v libx264 "$prefix/clip.mp4"
"$prefix/bin/murava-convert" "$prefix/clip.mp4" "$prefix/clip.tap" || fail "the installed converter does not read a video"

desktop=$prefix/share/applications/murava.desktop
desktop-file-validate "$desktop"
grep -q '^Categories=.*\bGraphics;' "$desktop" || fail "no Graphics category"
grep -qx 'Exec=murava %f' "$desktop" || fail "Exec does not pass one file: $(grep '^Exec=' "$desktop")"

# The installed pages are the sources, gzipped.
for page in murava murava-convert; do
  cmp <(gzip -dc "$prefix/share/man/man1/$page.1.gz") "$here/../resources/man/$page.1" ||
    fail "share/man/man1/$page.1.gz is not resources/man/$page.1"
done

mime=$prefix/share/mime
xmllint --noout --relaxng "$here/shared-mime-info.rng" "$mime/packages/murava.xml" 2> "$prefix/xmllint.log" ||
  { cat "$prefix/xmllint.log" >&2; fail "the MIME types do not validate"; }
XDG_DATA_DIRS=$prefix/share update-mime-database "$mime" 2> "$prefix/update.log"
[ ! -s "$prefix/update.log" ] || { cat "$prefix/update.log" >&2; fail "update-mime-database complains"; }
# Each type we define is in the desktop file, found by its extension, and
# shows our icon; the pictures, screens and tapes we import are listed too.
types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | grep .)
ours=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime/packages/murava.xml")
[ -n "$ours" ] || fail "we define no MIME type"
for type in image/png image/jpeg image/gif image/bmp image/webp image/tiff application/x-spectrum-tap \
            application/x-spectrum-tzx application/x-spectrum-z80 application/x-spectrum-sna application/x-spectrum-szx; do
  grep -qx "$type" <<< "$types" || fail "the desktop file does not offer to import $type"
done
for type in $ours; do
  grep -qx "$type" <<< "$types" || fail "the desktop file does not name $type"
  glob=$(awk -F: -v t="$type" '$2 == t { print $3 }' "$mime/globs2")
  [ -n "$glob" ] || fail "no glob for $type"
  grep -qx "$type:murava" "$mime/icons" || fail "$type has not our icon"
  [ -f "$mime/${type}.xml" ] || fail "$type is not in the database"
done
for ext in mrv atr; do
  grep -q ":\*\.$ext\$" "$mime/globs2" || fail "*.$ext is not in the database"
  # Globs match in any letter case unless marked case-sensitive.
  if grep ":\*\.$ext:" "$mime/globs2" | grep cs > /dev/null; then fail "*.$ext is case-sensitive"; fi
done
echo "installed layout ok"
