#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the desktop integration.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/murava bin/murava-convert share/applications/murava.desktop \
         share/icons/hicolor/scalable/apps/murava.svg; do
  [ -e "$prefix/$f" ] || { echo "missing: $f"; exit 1; }
done
[ -x "$prefix/bin/murava" ] && [ -x "$prefix/bin/murava-convert" ]
desktop-file-validate "$prefix/share/applications/murava.desktop"
grep -q '^Categories=.*\bGraphics;' "$prefix/share/applications/murava.desktop"
"$prefix/bin/murava-convert" --help | grep -q '^usage: murava-convert'
echo "installed layout ok"
