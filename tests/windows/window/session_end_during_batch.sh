#!/usr/bin/env bash
# Tessel.exe under Wine on an X server with openbox, told that the session
# ends (the user signs out) while a batch encodes a large file over an old
# packed file of the same name: it asks the system to wait, and when the
# session ends all the same, the old packed file stays as it was, no
# temporary is left, and the program ends with an interruption's status.
#   session_end_during_batch.sh X11_DESKTOP RUN_UNDER_WINE PREFIX ARCH WINDOWS_BIN
set -uo pipefail
# shellcheck source=tests/windows/window/wine_desktop.sh
source "$(dirname "$0")/wine_desktop.sh"
desktop_start "$@"

# A large file that keeps the batch busy for seconds, over an old packed file.
mkdir -p "$work/batch"
write_slow_text "$work/batch/big.txt"
echo "old packed file" >"$work/batch/big.LZS"
cp "$work/batch/big.LZS" "$work/old.LZS"
export LZSS_THREADS=1

start_tessel batch
inspect 180 "status: = READY =" || fail "Tessel.exe did not get ready"
drop_on_tessel batch/big.txt || fail "the drop on Tessel.exe did not finish"
inspect 60 "items: 1" || fail "Tessel.exe does not list the file"
click encode
inspect 120 "encode: disabled" || fail "the batch did not start"
until_true 120 "the batch's temporary" sh -c "ls -A '$work/batch' | grep -q '^\.tessel-'" ||
  fail "no temporary is being written"
shot batch-running
wine_run "$bin/tessel_inspect.exe" end-session >"$work/end-session" 2>&1
grep -qx "query: refused" "$work/end-session" ||
  fail "a session ending during the batch was not asked to wait: $(cat "$work/end-session")"
until_true 120 "Tessel.exe to end" test -s "$work/tessel.status" || fail "Tessel.exe did not end with the session"
# 0xC000013A, an interrupted program's status, as Wine passes on its low byte.
[ "$(cat "$work/tessel.status" 2>/dev/null)" = 58 ] ||
  fail "Tessel.exe ended with status $(cat "$work/tessel.status" 2>/dev/null), not an interruption's"
cmp "$work/old.LZS" "$work/batch/big.LZS" || fail "the old packed file did not stay as it was"
[ "$(cd "$work/batch" && LC_ALL=C ls -A)" = "$(printf '%s\n' big.LZS big.txt)" ] ||
  fail "the batch's folder holds: $(cd "$work/batch" && ls -A | tr '\n' ' ')"
exit $failed
