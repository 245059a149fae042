#!/usr/bin/env bash
# The rooms of the program, bottom to top: a file may include its own room's
# headers and those of the rooms below it, never one above. That also rules
# out an include cycle between rooms.
set -euo pipefail
source_dir=$1
rooms=(modules model view tools imaging pipeline tape files forms moving commands convert app web)
faults=0
rank() { local k; for k in "${!rooms[@]}"; do [ "${rooms[$k]}" = "$1" ] && { echo "$k"; return; }; done; echo -1; }
for room in "${rooms[@]}"; do
  mine=$(rank "$room")
  while IFS= read -r file; do
    while IFS= read -r included; do
      other=${included%%/*}
      theirs=$(rank "$other")
      [ "$theirs" -ge 0 ] || continue  # not one of ours
      if [ "$theirs" -gt "$mine" ]; then
        echo "layout_test: ${file#"$source_dir"/} (in $room) includes $included, from a room above it" >&2
        faults=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file")
  done < <(find "$source_dir/$room" -name '*.h' -o -name '*.cpp')
done
exit $faults
