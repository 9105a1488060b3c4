#!/usr/bin/env bash
# Installs what building, playing and testing need, on Debian, as root. Quiet when all is there.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libsdl2-dev libfontconfig-dev libx11-dev libxcb1-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-ipafont-gothic fonts-ipafont-mincho xvfb xauth x11-utils python3 fonts-liberation2 gettext
          lintian desktop-file-utils appstream dpkg-dev binutils gzip file dbus-x11
          clang libclang-rt-dev
          dbus-daemon dbus-bin at-spi2-core python3-pyatspi)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
