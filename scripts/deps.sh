#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tessel need, when
# any of them is missing. Runs apt-get as root, or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang
  libgtest-dev libgmock-dev
  qt6-base-dev libgl-dev fonts-dejavu-core
  zlib1g-dev
  desktop-file-utils shared-mime-info libxml2-utils dpkg-dev file
  appstream bash-completion
  xvfb openbox xdotool
  weston qt6-wayland
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
