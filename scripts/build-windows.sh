#!/usr/bin/env bash
# Builds LZSS.DLL and tessel-cli.exe for Windows, x86 and x64, with the cross
# compilers' toolchain files in cmake/toolchains/, and packs each
# architecture's pair with LZSS.h, how to call it, how to use tessel-cli.exe
# and the licence notes into BUILD_DIR/LZSS-1.2.1-windows.zip (default BUILD_DIR:
# build-windows), and builds an installer for each architecture,
# BUILD_DIR/Tessel-1.2.1-x86.msi and -x64.msi, where msitools is installed
# (windows/installer/). Installs what it needs first. `ctest --test-dir BUILD_DIR`
# then runs their tests under Wine. The files carry the time of the last
# commit, or SOURCE_DATE_EPOCH when it is set (windows/source_date_epoch.cmake),
# so that two builds of one commit give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run windows
build_dir=${BUILD_DIR:-build-windows}
cmake -S windows -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --parallel
echo "$build_dir/LZSS-1.2.1-windows.zip"
for msi in "$build_dir"/Tessel-1.2.1-x86.msi "$build_dir"/Tessel-1.2.1-x64.msi; do
  [ ! -e "$msi" ] || echo "$msi"
done
