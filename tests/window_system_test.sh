#!/usr/bin/env bash
# Runs the window-system tests on a private X server under openbox. Openbox
# starts the test program once it manages windows, and leaves when it ends.
#   window_system_test.sh TEST_PROGRAM
set -euo pipefail
program=$1
for tool in xvfb-run openbox xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
result=$(mktemp)
trap 'rm -f "$result"' EXIT
echo 1 >"$result"
export MURAVA_TEST_PROGRAM=$program MURAVA_TEST_RESULT=$result
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  openbox --sm-disable --startup \
  'sh -c "QT_QPA_PLATFORM=xcb \"$MURAVA_TEST_PROGRAM\"; echo \$? >\"$MURAVA_TEST_RESULT\"; openbox --exit"'
exit "$(cat "$result")"
