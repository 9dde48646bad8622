#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the game, its tools and its tests need,
# skipping what is already there.
set -euo pipefail

packages=(
  g++ cmake make pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev libx11-dev
  fonts-ipafont-mincho fonts-dejavu-core
  libgtest-dev libbenchmark-dev
)
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb xdotool imagemagick x11-utils libxext-dev clang libclang-rt-14-dev valgrind
    openbox desktop-file-utils appstream dpkg-dev file lintian man-db groff-base)
  # Valgrind's memcheck cannot start without the C library's symbols: it
  # must redirect functions in the loader, which it finds by name (and
  # tests/valgrind.supp names one of them).
  packages+=(libc6-dbg)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
