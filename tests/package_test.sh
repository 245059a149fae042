#!/usr/bin/env bash
# Checks a built murava .deb without installing it: its control fields and
# file list, the programs run from a scratch unpacking of it (with the
# system's Qt), and lintian.
#   tests/package_test.sh build-package/murava_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
painter=
cleanup() {
  [ -z "$painter" ] || kill "$painter" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() { echo "package_test: $*" >&2; exit 1; }
field() { dpkg-deb -f "$deb" "$1"; }

# --- control fields ----------------------------------------------------------
dpkg-deb -I "$deb" > /dev/null
[ "$(field Package)" = murava ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = graphics ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
field Description | awk 'NR == 1' | grep 'ZX Spectrum' > /dev/null || fail "Description summary: $(field Description | awk 'NR == 1')"
[ "$(field Description | wc -l)" -ge 3 ] || fail "Description has no long text"
if field Description | awk 'length > 80' | grep . > /dev/null; then fail "Description lines over 80 columns"; fi

# Depends: the linked libraries (dpkg-shlibdeps) and every package that owns
# a Qt plugin the programs load at run time.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
# The modules' libraries (FFmpeg; libspectrum, libsndfile) come in through
# dpkg-shlibdeps too.
for lib in libc6 libstdc++6 libpng16-16 libqt6core6 libqt6gui6 libqt6widgets6 libavcodec59 libavformat59 libswscale6 libavutil57 libspectrum8 libsndfile1; do
  grep -qx "$lib" <<< "$depends" || fail "Depends lacks $lib: $(field Depends)"
done
plugins=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/plugins
for plugin in platforms/libqxcb.so iconengines/libqsvgicon.so imageformats/libqsvg.so \
              imageformats/libqjpeg.so imageformats/libqgif.so \
              imageformats/libqwebp.so imageformats/libqtiff.so; do
  [ -e "$plugins/$plugin" ] || fail "no Qt plugin $plugins/$plugin on this machine"
  owner=$(dpkg -S "$(realpath "$plugins/$plugin")" | cut -d: -f1)
  grep -qx "$owner" <<< "$depends" || fail "Depends lacks $owner, which holds the plugin $plugin"
done

# --- file list ---------------------------------------------------------------
expected="./usr/bin/murava
./usr/bin/murava-convert
./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/murava/murava-spectrum.so
./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/murava/murava-tiff.so
./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/murava/murava-video.so
./usr/share/applications/murava.desktop
./usr/share/doc/murava/changelog.gz
./usr/share/doc/murava/copyright
./usr/share/icons/hicolor/scalable/apps/murava.svg
./usr/share/lintian/overrides/murava
./usr/share/man/man1/murava-convert.1.gz
./usr/share/man/man1/murava.1.gz
./usr/share/mime/packages/murava.xml"
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[ "$actual" = "$expected" ] || fail "file list differs:
$(diff <(echo "$expected") <(echo "$actual") || true)"
if dpkg-deb -c "$deb" | awk '{ print $2 }' | grep -v '^root/root$'; then fail "files not owned by root"; fi
dpkg-deb -c "$deb" | awk '$6 ~ /^\.\/usr\/bin\/./ && $1 != "-rwxr-xr-x" { bad = 1 } END { exit bad }' ||
  fail "programs are not mode 755"

# --- the programs, run from the unpacked package -----------------------------
root=$scratch/root
dpkg-deb -x "$deb" "$root"
convert=$root/usr/bin/murava-convert
version=$("$convert" --version)
[ "$version" = "murava-convert $(field Version)" ] || fail "murava-convert --version says '$version', the package $(field Version)"
[ "$("$root/usr/bin/murava" --version)" = "murava $(field Version)" ] || fail "murava --version: $("$root/usr/bin/murava" --version)"
changelog=$(gzip -dc "$root/usr/share/doc/murava/changelog.gz" | sed -n '1s/^murava (\([^)]*\)).*/\1/p')
[ "$changelog" = "$(field Version)" ] || fail "the change log's last entry is version '$changelog', the package $(field Version)"

# A picture of every palette index in turn, there and back through .atr, and
# out as a screen file and a tape.
awk 'BEGIN { for (k = 0; k < 768; ++k) printf "%c", k % 72 }' > "$scratch/pic.mrv"
[ "$(stat -c %s "$scratch/pic.mrv")" = 768 ] || fail "could not make the test picture"
"$convert" "$scratch/pic.mrv" "$scratch/pic.atr"
"$convert" "$scratch/pic.atr" "$scratch/back.mrv"
cmp "$scratch/pic.mrv" "$scratch/back.mrv" || fail "mrv -> atr -> mrv changed the picture"
"$convert" "$scratch/pic.mrv" "$scratch/pic" --to scr
[ "$(stat -c %s "$scratch/pic.scr")" = 6912 ] || fail "the screen file is not 6912 bytes"
cmp -s -i 6144:0 "$scratch/pic.scr" "$scratch/pic.atr" || fail "the screen file's attributes differ from the .atr"
# A tape and a video, written and read by the modules the converter finds
# from where it is unpacked; neither program links FFmpeg, libspectrum or
# libsndfile itself.
for program in "$root"/usr/bin/*; do
  if readelf -d "$program" | grep -q 'NEEDED.*\(libav\|libspectrum\|libsndfile\)'; then fail "$program links a module's library"; fi
done
"$convert" "$scratch/pic.mrv" "$scratch/pic.tap" || fail "murava-convert from the package does not write a tape"
"$convert" "$scratch/pic.tap" "$scratch/tape.atr" || fail "murava-convert from the package does not read a tape"
cmp "$scratch/pic.atr" "$scratch/tape.atr" || fail "mrv -> tap -> atr changed the picture"
if command -v ffmpeg > /dev/null; then
  ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=size=320x240:rate=10 -t 1 -c:v libx264 "$scratch/clip.mp4"
  "$convert" "$scratch/clip.mp4" "$scratch/clip.tap" || fail "murava-convert from the package does not read a video"
fi
status=0
"$convert" "$scratch/missing.mrv" "$scratch/out.atr" 2> /dev/null || status=$?
[ "$status" = 1 ] || fail "a missing input exits $status, not 1"

# The painter stays up on the offscreen platform.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/murava" "$scratch/pic.mrv" > "$scratch/painter.log" 2>&1 &
painter=$!
sleep 3
kill -0 "$painter" 2> /dev/null || { cat "$scratch/painter.log" >&2; fail "the painter stopped on the offscreen platform"; }
kill "$painter"
wait "$painter" 2> /dev/null || true
painter=

# On a real X server, started as a file manager would from the desktop
# file's Exec line: with a good picture the window stays up; with a short
# file the window comes up with the "File size" message box over it.
if command -v xvfb-run > /dev/null && command -v xwininfo > /dev/null; then
  read -r -a exec_words <<< "$(sed -n 's/^Exec=//p' "$root/usr/share/applications/murava.desktop")"
  head -c 100 /dev/zero > "$scratch/short.mrv"
  for file in pic.mrv short.mrv; do
    log=$scratch/open-$file.log
    PATH=$root/usr/bin:$PATH QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1024x768x24' \
      bash "$here/open_from_desktop.sh" "$scratch/$file" "${exec_words[@]}" > "$log" 2>&1
    grep -qx 'running=yes' "$log" || { cat "$log" >&2; fail "the painter stopped with $file on X"; }
    grep -q '^"Murava painter' "$log" || { cat "$log" >&2; fail "no painter window with $file on X"; }
    box=no
    grep -q '^"File size' "$log" && box=yes
    want=no
    [ "$file" = short.mrv ] && want=yes
    [ "$box" = "$want" ] || { cat "$log" >&2; fail "with $file the File size box shows: $box"; }
  done
else
  echo "package_test: no xvfb-run or xwininfo, so the painter was not tried on X" >&2
fi

# --- the documents in the package --------------------------------------------
for page in murava murava-convert; do
  mandoc -T lint "$root/usr/share/man/man1/$page.1.gz" || fail "mandoc finds faults in $page.1"
done
desktop-file-validate "$root/usr/share/applications/murava.desktop"
xmllint --noout --relaxng "$here/shared-mime-info.rng" "$root/usr/share/mime/packages/murava.xml" 2> "$scratch/xmllint.log" ||
  { cat "$scratch/xmllint.log" >&2; fail "the MIME types do not validate"; }

# --- lintian -----------------------------------------------------------------
# Every override carries a reason: a comment line right above it.
awk '/^#/ { reason = 1; next } /^[^[:space:]]/ && !reason { print; bad = 1 } { reason = 0 } END { exit bad }' \
  "$root/usr/share/lintian/overrides/murava" || fail "an override above has no reason"
status=0
lintian --fail-on error,warning --tag-display-limit 0 "$deb" > "$scratch/lintian.log" 2>&1 || status=$?
grep -v 'root privileges' "$scratch/lintian.log" || true
[ "$status" = 0 ] || fail "lintian reports errors or warnings"
echo "package $(basename "$deb") ok"
