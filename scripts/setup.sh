#!/usr/bin/env bash
# Installs what Korvane needs from Debian's packages. Idempotent: quick when
# everything is there already.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev libhidapi-dev libudev-dev libx11-dev libxtst-dev libxext-dev zlib1g-dev libfontconfig-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libpugixml-dev
  clang libclang-rt-14-dev
  fonts-wqy-microhei fonts-nanum xvfb xauth x11-utils desktop-file-utils
  dpkg-dev lintian file
  openbox
)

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
