#!/usr/bin/env bash
# Starts the painter in a virtual X display and saves a screenshot of it.
#   scripts/screenshot.sh [OUTPUT.png] [seconds to wait]
set -euo pipefail
out=${1:-screenshot.png}
wait=${2:-2}
build=${BUILD:-build}
xvfb-run -a -s "-screen 0 800x600x24" bash -c "
  '$build/app/murava' & pid=\$!
  sleep $wait
  xwd -root -silent | convert xwd:- '$out'
  kill \$pid
"
echo "wrote $out"
