#!/usr/bin/env bash
# Makes the README's pictures with the real programs of a build folder, each
# run under its own Xvfb, and writes them as small PNGs:
#   scripts/readme_pictures.sh [BUILD_DIR [OUT_DIR]]     (defaults: build, docs)
#   window.png   the painter with an imported photograph
#   import.png   the import dialog on a photograph
#   strip.png    two photographs: the original, the mrv view, the ZX view;
#                then the first again, its ZX view with error diffusion and
#                with the searched dither
#   emulator.png the tape the converter wrote, loaded by Fuse with the OpenSE BASIC ROM
#   browser.png  the page (WEB_SITE, default build-web/site) in headless Chromium with the same picture
# Needs xvfb, x11-apps (xwd), imagemagick, xdotool, fuse-emulator-sdl and
# opense-basic; the page's picture needs chromium and the npm packages
# ./dev.sh test installs. The photographs are two of scikit-image's sample photographs:
# the astronaut Eileen Collins (NASA, public domain) and a coffee cup (CC0, by
# Rachel Michetti), taken from the Debian package python3-skimage (fetched
# with apt-get download when it is not installed).
set -euo pipefail
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-docs}")
painter=$build/app/murava
convert_=$build/convert/murava-convert
rom=/usr/share/spectrum-roms/opense.rom
for tool in xvfb-run xwd convert xdotool fuse-sdl; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
[ -x "$painter" ] && [ -x "$convert_" ] || { echo "no programs in $build" >&2; exit 1; }
[ -f "$rom" ] || { echo "$rom is missing (opense-basic)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/photos.sh"
photos=$(photos_folder "$work")
cp "$photos/astronaut.png" "$work/astronaut.png"
cp "$photos/coffee.png" "$work/coffee.png"

# Runs a program on a fresh X display, waits, and saves the window with
# the given title (WM_NAME) as a PNG.
shoot() {  # title, seconds, output, program...
  local title=$1 wait=$2 png=$3
  shift 3
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    title=$1 wait=$2 png=$3; shift 3
    "$@" >/dev/null 2>&1 & pid=$!
    xdotool mousemove 1020 760  # off the window: no hover text in the status bar
    sleep "$wait"
    xdotool mousemove 1020 750
    sleep 0.5
    xwd -silent -name "$title" | convert xwd:- "$png"
    kill $pid 2>/dev/null || true
  ' shoot "$title" "$wait" "$png" "$@"
}

# The window with the astronaut imported: the converter writes the .mrv
# (with the import's defaults, as OK in the dialog would), the painter opens it.
"$convert_" "$work/astronaut.png" "$work/astronaut.mrv"
QT_QPA_PLATFORM=xcb shoot "Murava painter 0.9a" 3 "$work/window.png" "$painter" "$work/astronaut.mrv"
# The import dialog, as the painter shows it for a picture named on its command line.
QT_QPA_PLATFORM=xcb shoot "Import picture" 3 "$work/import.png" "$painter" "$work/coffee.png"

# Each photograph as 256 x 192: the original cropped as the import crops
# it, then both views, scaled down without smoothing.
for name in astronaut coffee; do
  "$convert_" "$work/$name.png" "$work/$name.mrv"
  "$convert_" --view indexed "$work/$name.mrv" "$work/$name-mrv.png"
  "$convert_" --view zx "$work/$name.mrv" "$work/$name-zx.png"
  convert "$work/$name.png" -resize 256x192^ -gravity center -extent 256x192 "$work/$name-photo.png"
  convert "$work/$name-mrv.png" "$work/$name-zx.png" -filter point -resize 256x192 "$work/$name-view-%d.png"
  convert "$work/$name-photo.png" "$work/$name-view-0.png" "$work/$name-view-1.png" -bordercolor white -border 2 +append \
    "$work/$name-row.png"
done
# The astronaut dithered: diffusion beside the search, both in the ZX view.
for dither in diffuse search; do
  "$convert_" --dither "$dither" "$work/astronaut.png" "$work/astronaut-$dither.mrv"
  "$convert_" --view zx "$work/astronaut-$dither.mrv" "$work/astronaut-$dither-zx.png"
  convert "$work/astronaut-$dither-zx.png" -filter point -resize 256x192 "$work/astronaut-$dither-view.png"
done
convert "$work/astronaut-photo.png" "$work/astronaut-diffuse-view.png" "$work/astronaut-search-view.png" \
  -bordercolor white -border 2 +append "$work/dither-row.png"
convert "$work/astronaut-row.png" "$work/coffee-row.png" "$work/dither-row.png" -append "$work/strip.png"

# The tape in Fuse: a 48K Spectrum with the OpenSE BASIC ROM, LOAD ""
# typed as a user types it (OpenSE takes the keyword's letters; the quote is
# Symbol Shift + P, which Fuse has on Ctrl), and time for the tape to load.
"$convert_" "$work/coffee.png" "$work/coffee.tap"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  fuse-sdl --machine 48 --rom-48 "$1" --no-sound --no-auto-load --traps --graphics-filter 2x --tape "$2" \
    >/dev/null 2>&1 & pid=$!
  sleep 3
  xdotool search --sync --name "^Fuse" windowfocus --sync
  xdotool type --delay 120 load
  xdotool key --delay 150 ctrl+p ctrl+p
  sleep 0.3
  xdotool keydown Return; sleep 0.15; xdotool keyup Return  # held for a few of the ROM'"'"'s keyboard scans
  sleep 10
  xwd -silent -name "Fuse - 100%" | convert xwd:- "$3"
  kill $pid
' emulator "$rom" "$work/coffee.tap" "$work/emulator.png"

# The same picture in the page, opened as a user opens it.
site=$(realpath -m "${WEB_SITE:-build-web/site}")
[ -f "$site/murava.wasm" ] || { echo "no page in $site (./dev.sh web builds it)" >&2; exit 1; }
node "$(dirname "$0")/page_screenshot.mjs" "$site" "$work/astronaut.mrv" "$work/browser.png"

for picture in window import strip emulator browser; do
  convert "$work/$picture.png" -strip -define png:compression-level=9 "$out/$picture.png"
  echo "wrote $out/$picture.png"
done
