#!/usr/bin/env bash
# Runs inside an X server (xvfb-run): starts a desktop file's Exec line with
# FILE for %f, as a file manager does, waits for the painter's windows and
# prints whether the program still runs and the titles of its windows.
#   tests/open_from_desktop.sh FILE EXEC_WORD...
set -u
file=$1; shift
"${@/\%f/$file}" > /dev/null 2>&1 &
program=$!
windows=
for _ in $(seq 100); do
  # The main window and the message box, by the titles the program gives them.
  windows=$(xwininfo -root -tree 2> /dev/null | grep -o -E '"(Murava painter [^"]*|File size)"' || true)
  grep -q 'File size' <<< "$windows" && break
  sleep 0.1
done
sleep 1
running=no
kill -0 "$program" 2> /dev/null && running=yes
kill "$program" 2> /dev/null
wait "$program" 2> /dev/null
echo "running=$running"
echo "$windows"
