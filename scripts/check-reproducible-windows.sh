#!/usr/bin/env bash
# Builds the Windows DLLs and their zip twice, each time from nothing into a
# folder of its own, and checks that both builds gave the same bytes. Takes
# some minutes, so it is not part of the test suite:
#   scripts/check-reproducible-windows.sh [WORK_DIR]
# WORK_DIR (default: a new temporary folder) keeps the two builds.
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-$(mktemp -d)}
for build in first second; do
  rm -rf "$work/$build"
  cmake -S windows -B "$work/$build" -G Ninja >/dev/null
  cmake --build "$work/$build" --target lzss_windows_zip >/dev/null
done
status=0
for file in x86/bin/LZSS.DLL x64/bin/LZSS.DLL LZSS-1.2.1-windows.zip; do
  if cmp -s "$work/first/$file" "$work/second/$file"; then
    echo "same bytes: $file"
  else
    echo "differs:    $file"
    status=1
  fi
done
exit $status
