#!/usr/bin/env bash
# Set-up, build, start and test of Murava painter on Debian 12.
#   ./dev.sh run     install what is missing, build, start the painter
#   ./dev.sh test    install what is missing, build, run every test
#   ./dev.sh bench   build and run the benchmarks
#   ./dev.sh package build the Debian package murava_VERSION_ARCH.deb in build-package/
#   ./dev.sh web     install what is missing, build the page into build-web/site/, serve it
#                    on http://127.0.0.1:8000/ (PORT=N ./dev.sh web for another port)
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-image-formats-plugins
  libpng-dev zlib1g-dev libjpeg62-turbo-dev libgif-dev libwebp-dev libtiff-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libspectrum-dev libsndfile1-dev fuse-emulator-utils fuse-emulator-sdl  # tapes, snapshots and tape sound; their oracles
  pasmo z80asm libz80ex-dev opense-basic
  ffmpeg imagemagick libjpeg-turbo-progs webp netpbm  # clips the tests make; the decoders' reference tools
  xvfb xauth desktop-file-utils openbox xclip x11-utils x11-apps xdotool
  dpkg-dev file lintian mandoc man-db libxml2-utils shared-mime-info
  emscripten chromium nodejs  # the page: its WebAssembly, the browser its tests drive
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

jobs=$(nproc)

# The page: the core's rooms in WebAssembly (Debian's emscripten finds its
# acorn through NODE_PATH; its output runs under Node with fetch off), and the
# page's files beside them in build-web/site/.
web_build() {
  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch"
  NODE_PATH=/usr/share/nodejs cmake --build build-web -j "$jobs"
}

# The tests' browser driver, as package-lock.json pins it. Node's own npm
# where it has one; Debian's package otherwise.
npm_install() {
  if ! command -v npm >/dev/null; then
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends npm
  fi
  [ -d node_modules/playwright-core ] && [ node_modules/.package-lock.json -nt package-lock.json ] && return 0
  npm ci --no-audit --no-fund
}

# The page in headless Chromium against the converter of the plain tree.
page_tests() {
  npm_install
  timeout 900 env MURAVA_SITE=build-web/site MURAVA_CONVERT=build/convert/murava-convert \
    node --test web/tests/ | tee build-web/page-tests.log
  summary+=("$(sed -n 's/^# pass \([0-9]*\)/page: \1 passed/p' build-web/page-tests.log), $(sed -n 's/^# fail \([0-9]*\)/\1 failed/p' build-web/page-tests.log)")
}

build() {  # build dir, extra cmake arguments...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
}

summary=()
run_tests() {  # build dir, label of its summary line
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$1" --output-on-failure -j "$jobs" | tee "$1/ctest.log"
  summary+=("$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\)/\1 \2/p' "$1/ctest.log" |
    awk -v name="$2" '{ print name ": " $2 - $1 " passed, " $1 " failed" }')")
}

fuzz() {
  CXX=clang++ build build-fuzz -DMURAVA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  for target in build-fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    echo "Fuzzing $(basename "$target") for 20 s"
    mkdir -p "build-fuzz/corpus-$(basename "$target")"
    head -c 768 /dev/zero > "build-fuzz/corpus-$(basename "$target")/seed-768"
    # A decoder's target starts from small valid files of its form.
    local seeds="tests/fuzz/seeds/$(basename "$target" | sed -n 's/^fuzz_decode_//p')"
    [ "$seeds" = tests/fuzz/seeds/ ] || [ ! -d "$seeds" ] || cp "$seeds"/* "build-fuzz/corpus-$(basename "$target")/"
    # or from clips a script of its own makes (tests/fuzz/video_seeds.sh), which may be longer than 1024 bytes.
    local maker="tests/fuzz/${seeds#tests/fuzz/seeds/}_seeds.sh"
    [ ! -f "$maker" ] || bash "$maker" "build-fuzz/corpus-$(basename "$target")"
    local max_len
    max_len=$(find "build-fuzz/corpus-$(basename "$target")" -type f -printf '%s\n' | sort -n | tail -n 1)
    [ "$max_len" -ge 1024 ] || max_len=1024
    "$target" -max_total_time=20 -max_len="$max_len" "build-fuzz/corpus-$(basename "$target")" \
      > "build-fuzz/$(basename "$target").log" 2>&1 || { tail -n 40 "build-fuzz/$(basename "$target").log"; return 1; }
    tail -n 2 "build-fuzz/$(basename "$target").log"
  done
}

# A Release tree with Debian's hardening flags, packed by CPack; prints the
# package's file name.
package() {
  local flags=(env DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get)
  build build-package -DCMAKE_BUILD_TYPE=Release -DMURAVA_TESTS=OFF -DMURAVA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$("${flags[@]}" CXXFLAGS) $("${flags[@]}" CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$("${flags[@]}" LDFLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$("${flags[@]}" LDFLAGS)" >&2
  rm -f build-package/murava_*.deb
  (cd build-package && cpack -G DEB >&2)
  ls build-package/murava_*.deb
}

case "${1:-}" in
  run)
    install_missing
    build build
    exec ./build/app/murava
    ;;
  test)
    install_missing
    build build
    run_tests build plain
    echo "== the WebAssembly rooms under Node, and the page in headless Chromium"
    web_build
    run_tests build-web wasm
    page_tests
    echo "== again with AddressSanitizer and UndefinedBehaviorSanitizer"
    build build-asan -DMURAVA_SANITIZE=ON -DMURAVA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan sanitized
    fuzz
    echo "== the Debian package"
    deb=$(package)
    bash tests/package_test.sh "$deb"
    summary+=("package: $(basename "$deb") checked")
    printf '%s\n' "${summary[@]}"
    ;;
  bench)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Release
    for b in build/bench/murava_*bench; do
      [ "$b" = build/bench/murava_startup_bench ] || QT_QPA_PLATFORM=offscreen "$b"
    done
    # The window on a real X server: the GUI paths, and start-up to the first paint.
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb build/bench/murava_gui_bench
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" build/bench/murava_startup_bench
    bench/import_vs_imagemagick.sh build
    bench/convert_startup.sh build
    bench/decode_goals.sh build
    bench/motion_bench.sh build
    bench/wav_tape_bench.sh build
    ;;
  package)
    install_missing
    package
    ;;
  web)
    install_missing
    web_build
    exec node web/serve.mjs build-web/site "${PORT:-8000}"
    ;;
  *)
    sed -n '2,8p' "$0"
    exit 2
    ;;
esac
