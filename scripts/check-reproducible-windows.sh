#!/usr/bin/env bash
# Builds the Windows DLLs, their zip and, where msitools is installed, the
# installers twice, each time from nothing into a folder of its own, and
# checks that both builds gave the same bytes. Takes some minutes, so it is
# not part of the test suite:
#   scripts/check-reproducible-windows.sh [WORK_DIR]
# WORK_DIR (default: a new temporary folder) keeps the two builds.
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-$(mktemp -d)}
targets=(lzss_windows_zip)
files=(x86/bin/LZSS.DLL x64/bin/LZSS.DLL LZSS-1.2.1-windows.zip)
if command -v wixl >/dev/null; then
  targets+=(tessel_msi_x86 tessel_msi_x64)
  files+=(Tessel-1.2.1-x86.msi Tessel-1.2.1-x64.msi)
fi
for build in first second; do
  rm -rf "$work/$build"
  cmake -S windows -B "$work/$build" -G Ninja >/dev/null
  cmake --build "$work/$build" --target "${targets[@]}" >/dev/null
done
status=0
for file in "${files[@]}"; do
  if cmp -s "$work/first/$file" "$work/second/$file"; then
    echo "same bytes: $file"
  else
    echo "differs:    $file"
    status=1
  fi
done
exit $status
