#!/usr/bin/env bash
# Installs the Debian packages of the named sets, when any of them is
# missing. Runs apt-get as root, or through sudo.
#
#   scripts/deps.sh [run] [test] [windows]
#
#   run      building Tessel and running it, on X11 or Wayland (the default)
#   test     what the tests run besides: the package and desktop-file tools,
#            an X server and a Wayland compositor, clang for the fuzz targets,
#            zstd and pigz for the benchmark to compare with
#   windows  the mingw-w64 cross compilers and Wine (with the i386
#            architecture, for the 32-bit Wine), zip for the package and
#            msitools and wixl for the installers
set -euo pipefail

RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest
  qt6-base-dev libgl-dev fonts-dejavu-core qt6-wayland
  zlib1g-dev libzstd-dev
)
TEST_PACKAGES=(
  clang
  desktop-file-utils shared-mime-info libxml2-utils dpkg-dev file lintian
  appstream bash-completion zstd pigz
  xvfb openbox xdotool x11-apps x11-utils imagemagick
  weston
)
WINDOWS_PACKAGES=(
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 wine32:i386
  zip msitools wixl
)

[ $# -gt 0 ] || set -- run
packages=()
for set_name in "$@"; do
  case $set_name in
    run) packages+=("${RUN_PACKAGES[@]}") ;;
    test) packages+=("${TEST_PACKAGES[@]}") ;;
    windows) packages+=("${WINDOWS_PACKAGES[@]}") ;;
    *) echo "scripts/deps.sh: no package set \"$set_name\" (run, test, windows)" >&2; exit 2 ;;
  esac
done

missing=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "scripts/deps.sh: these packages are missing, and installing them needs root or sudo:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# wine32 is a package of the i386 architecture.
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
   ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
