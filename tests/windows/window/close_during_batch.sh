#!/usr/bin/env bash
# Tessel.exe under Wine on an X server with openbox, asked to close from
# its frame (the window manager's WM_DELETE_WINDOW) while a batch encodes
# a large file: the window stays until the batch has ended, the packed
# files are whole (the same bytes as tessel-cli.exe writes for the same
# files), nothing else is left, and then the program ends with status 0.
#   close_during_batch.sh X11_DESKTOP RUN_UNDER_WINE PREFIX ARCH WINDOWS_BIN
set -uo pipefail
# shellcheck source=tests/windows/window/wine_desktop.sh
source "$(dirname "$0")/wine_desktop.sh"
desktop_start "$@"
[ -e "$bin/tessel-cli.exe" ] || desktop_skip "$bin/tessel-cli.exe was not built: nothing to tell a whole file by"

# A small file, and a large one that keeps the batch busy for seconds.
mkdir -p "$work/batch" "$work/reference"
for ((i = 1; i <= 2000; i++)); do echo "line $i before the large file"; done >"$work/batch/a.txt"
write_slow_text "$work/batch/big.txt"
cp "$work/batch/a.txt" "$work/batch/big.txt" "$work/reference/"
export LZSS_THREADS=1

start_tessel batch
inspect 180 "status: = READY =" || fail "Tessel.exe did not get ready"
drop_on_tessel batch/a.txt batch/big.txt || fail "the drop on Tessel.exe did not finish"
inspect 60 "items: 2" || fail "Tessel.exe does not list the two files"
click encode
started=$(date +%s)
inspect 120 "encode: disabled" || fail "the batch did not start"
shot batch-running
"$x11_desktop" close "$(report_value x11-window)" || fail "could not ask Tessel.exe to close"
# Still there, the batch still running, after the close was asked for.
if [ -e "$work/batch/big.LZS" ]; then
  fail "the batch had ended before the close was asked for: nothing shown (a faster machine than this test knows)"
fi
inspect 10 "encode: disabled" || fail "the window did not stay for the batch to end"
shot closed-during-batch
inspect 600 gone || fail "Tessel.exe's window is still there after the batch"
until_true 120 "Tessel.exe to end" test -s "$work/tessel.status" || fail "Tessel.exe did not end"
[ "$(cat "$work/tessel.status" 2>/dev/null)" = 0 ] || fail "Tessel.exe ended with status $(cat "$work/tessel.status" 2>/dev/null)"
echo "batch and close: $(($(date +%s) - started)) s for $(stat -c %s "$work/batch/big.txt") bytes"
shot ended

(cd "$work/reference" && wine_run "$bin/tessel-cli.exe" -q encode a.txt big.txt) || fail "tessel-cli.exe failed"
[ "$(cd "$work/batch" && LC_ALL=C ls)" = "$(printf '%s\n' a.LZS a.txt big.LZS big.txt)" ] ||
  fail "the batch's folder holds: $(cd "$work/batch" && ls | tr '\n' ' ')"
for name in a.LZS big.LZS; do
  cmp "$work/reference/$name" "$work/batch/$name" || fail "$name is not whole"
done
echo "big.LZS: $(stat -c %s "$work/batch/big.LZS" 2>/dev/null) bytes"
exit $failed
