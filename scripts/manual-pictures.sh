#!/usr/bin/env bash
# Takes the manual's pictures again (doc/manual/pictures/*.png) from the
# demo, each screen as the program draws it at 1080p (the toolkit's
# offscreen screen at 1920 x 1080, scale 1), and shrinks them with optipng
# (Debian's package optipng). Run it after a change to what a screen shows,
# and commit the pictures it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v optipng >/dev/null || { echo "optipng is missing: sudo apt install optipng" >&2; exit 1; }
source scripts/release.sh
[ -f build/release/build.ninja ] || configure_release
cmake --build build/release --target korvane-manual-pictures
scratch=$(mktemp -d /tmp/korvane-manual-pictures.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
echo '{"screens": [{"name": "fullhd", "x": 0, "y": 0, "width": 1920, "height": 1080, "dpr": 1}]}' >"$scratch/screen.json"
mkdir "$scratch/pictures"
QT_QPA_PLATFORM="offscreen:configfile=$scratch/screen.json" build/release/bin/korvane-manual-pictures "$scratch/pictures"
optipng -quiet -o5 -strip all "$scratch"/pictures/*.png
rm -f doc/manual/pictures/*.png
cp "$scratch"/pictures/*.png doc/manual/pictures/
ls -l doc/manual/pictures/
