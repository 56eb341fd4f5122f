#!/usr/bin/env bash
# Installs what Korvane needs from Debian's packages. Idempotent: quick when
# everything is there already.
# Usage: scripts/setup.sh [demo|tests]   (default tests: everything)
#   demo   what scripts/demo.sh needs: the release build and a desktop to run on
#   tests  that and what scripts/test.sh needs besides
set -euo pipefail

# The release build (the test frameworks too: its configuration, shared
# with the tests, looks for them), the fonts the program's Chinese and
# Korean texts need, and Qt's translations of its own words. The Wayland
# client library, its scanner, the protocols' files and Qt's private GUI
# headers build the protocols spoken beside Qt's (platform/qt/wayland_globals.h):
# the one that tells GNOME Shell a screen is a dialog, and the one that has a
# recording take the compositor's shortcuts.
demo_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libhidapi-dev libudev-dev libx11-dev libxcb1-dev libxtst-dev libxext-dev zlib1g-dev libfontconfig-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-wqy-microhei fonts-nanum
  qt6-translations-l10n
  libwayland-dev wayland-protocols qt6-base-private-dev
)

# Only for scripts/test.sh, one group a line: add a test's packages here.
test_packages=(
  git
  libpugixml-dev                             # benchmarks' reference parser
  clang libclang-rt-14-dev                   # fuzz build
  xvfb xauth x11-utils openbox xdotool       # X11 tests, some under a window manager; keys sent by XTest
  desktop-file-utils appstream dpkg-dev lintian file   # install and package checks
  dbus at-spi2-core python3-pyatspi orca     # screen-reader tests on a bus of their own, Orca itself too
  sway qt6-wayland wayland-protocols libwayland-dev   # Wayland tests under a headless compositor of their own
  libxkbcommon-dev                           # their keyboard, on the US layout
  i3-wm gnome-shell                          # the windows under a tiling manager and under GNOME
  kwin-wayland kwin-style-breeze qdbus-qt5   # and under KDE's KWin (its frames too), read with a script of its own
  optipng                                    # the manual's pictures (scripts/manual-pictures.sh)
  strace                                     # the idle demo's system calls counted
)

case "${1:-tests}" in
  demo) packages=("${demo_packages[@]}") ;;
  tests) packages=("${demo_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [demo|tests]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
