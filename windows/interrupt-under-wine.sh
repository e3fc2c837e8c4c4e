#!/usr/bin/env bash
# Interrupts a Windows program of the engine while it holds two temporaries
# beside its target, one written and one mapped, and checks that they are
# gone and the target kept:
#   interrupt-under-wine.sh RUN-UNDER-WINE PREFIX ARCH engine_windows_tests.exe
# Wine turns a SIGINT of its process into the console's Ctrl-C event, which
# is what a Windows console sends; its GenerateConsoleCtrlEvent reaches no
# handler, so the event is sent from here.
set -uo pipefail
run=$1 prefix=$2 arch=$3 program=$4
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf kept >"$folder/target.LZS"

timeout 120 "$run" "$prefix" "$arch" "$program" --hold-a-temporary "Z:$folder/target.LZS" &
child=$!
temporaries() { find "$folder" -name '.tessel-*.tmp' | wc -l; }
for _ in $(seq 600); do
  [ "$(temporaries)" -eq 2 ] && break
  kill -0 "$child" 2>/dev/null || break
  sleep 0.1
done
if [ "$(temporaries)" -ne 2 ]; then
  wait "$child"
  status=$?
  [ "$status" -eq 77 ] && exit 77
  echo "the program did not make its temporaries (status $status)"
  exit 1
fi
kill -INT "$child"
wait "$child"
status=$?

failed=0
# STATUS_CONTROL_C_EXIT (0xC000013A), as Wine gives it to Linux: its low byte.
[ "$status" -eq $((0xC000013A & 0xff)) ] || { echo "status $status, not that of an interruption"; failed=1; }
[ "$(cat "$folder/target.LZS")" = kept ] || { echo "the target was changed"; failed=1; }
[ "$(temporaries)" -eq 0 ] || { echo "a temporary was left behind"; failed=1; }
exit $failed
