#!/usr/bin/env bash
# Takes the manual's pictures again from the demo, for each language's
# manual in that language (doc/manual/pictures/ English, ko/pictures/
# Korean, zh-CN/pictures/ Chinese), each screen as the program draws it at
# 1080p (the toolkit's offscreen screen at 1920 x 1080, scale 1), and
# shrinks them with optipng (Debian's package optipng). Run it after a
# change to what a screen shows, and commit the pictures it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v optipng >/dev/null || { echo "optipng is missing: sudo apt install optipng" >&2; exit 1; }
source scripts/release.sh
[ -f build/release/build.ninja ] || configure_release
cmake --build build/release --target korvane-manual-pictures
scratch=$(mktemp -d /tmp/korvane-manual-pictures.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
echo '{"screens": [{"name": "fullhd", "x": 0, "y": 0, "width": 1920, "height": 1080, "dpr": 1}]}' >"$scratch/screen.json"
mkdir "$scratch/manual"
QT_QPA_PLATFORM="offscreen:configfile=$scratch/screen.json" build/release/bin/korvane-manual-pictures "$scratch/manual"
find "$scratch/manual" -name '*.png' -exec optipng -quiet -o5 -strip all {} +
for pictures in "$scratch"/manual/pictures "$scratch"/manual/*/pictures; do
  target=doc/manual/${pictures#"$scratch"/manual/}
  mkdir -p "$target"
  rm -f "$target"/*.png
  cp "$pictures"/*.png "$target"/
  ls -l "$target"
done
