#!/usr/bin/env bash
# Runs stream_listing on Linux and, under Wine, on Windows, and compares
# what they list:
#   compare-listings.sh LINUX_PROGRAM RUN_UNDER_WINE PREFIX ARCH WINDOWS_PROGRAM
# Exits 77 (skipped) as run-under-wine.sh does when Wine is missing.
set -uo pipefail
linux_program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$linux_program" > "$work/linux" || { echo "the Linux listing failed"; exit 1; }
"$@" > "$work/windows.crlf"
status=$?
[ "$status" -eq 77 ] && { cat "$work/windows.crlf"; exit 77; }
[ "$status" -eq 0 ] || { echo "the Windows listing failed ($status)"; exit 1; }
tr -d '\r' < "$work/windows.crlf" > "$work/windows"
if ! cmp -s "$work/linux" "$work/windows"; then
  diff "$work/linux" "$work/windows" | head -20
  echo "the Windows build's calls differ from the Linux build's"
  exit 1
fi
echo "$(grep -c '^encode' "$work/linux") encodes and $(grep -c '^decode' "$work/linux") decodes alike"
