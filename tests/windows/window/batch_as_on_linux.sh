#!/usr/bin/env bash
# Tessel.exe under Wine and the Linux window program, one after the other
# on the same X server with openbox, each in its own copy of a set of
# files: a drop of several files (listed in order, one ADD_ line each),
# then Do Encode clicked; a drop of the packed files in another folder,
# then Do Decode clicked. Both sides must leave the same files, byte for
# byte, the decoded ones equal to the originals, and the same log, read on
# Linux as a user copies it from the log window.
#   batch_as_on_linux.sh X11_DESKTOP RUN_UNDER_WINE PREFIX ARCH WINDOWS_BIN LINUX_BIN
set -uo pipefail
# shellcheck source=tests/windows/window/wine_desktop.sh
source "$(dirname "$0")/wine_desktop.sh"
linux_bin=$(realpath -m "${6:-/nonexistent}")
[ -x "$linux_bin/Tessel" ] || desktop_skip "the Linux window program was not built: nothing to compare with"
desktop_start "${@:1:5}"

files=(a.txt "b c&100%.bin" empty.txt mixed.bin)
make_files() {
  mkdir -p "$1/enc" "$1/dec"
  for ((i = 1; i <= 3000; i++)); do echo "line $i: the packer keeps a 4096-byte ring of what it has read"; done \
    >"$1/enc/a.txt"
  head -c 70000 /dev/urandom >"$1/enc/b c&100%.bin"
  : >"$1/enc/empty.txt"
  for ((i = 0; i < 6; i++)); do cat "$1/enc/a.txt"; head -c 20000 /dev/urandom; done >"$1/enc/mixed.bin"
}
make_files "$work/windows"
mkdir -p "$work/linux"
cp -a "$work/windows/enc" "$work/windows/dec" "$work/linux/"
on_side() {
  local side=$1 folder=$2
  shift 2
  for name; do echo "$side/$folder/$name"; done
}

# ---- Tessel.exe ----
started=$(date +%s)
start_tessel windows
inspect 180 "status: = READY =" || fail "Tessel.exe did not get ready"
# The log window shown, as on the Linux side, for the screenshots.
click log-check
inspect 60 "log-window: shown" || fail "a click on \"View log. messages.\" did not show the log window"
mapfile -t dropped < <(on_side windows enc "${files[@]}")
drop_on_tessel "${dropped[@]}" || fail "the drop on Tessel.exe did not finish"
inspect 60 "items: ${#files[@]}" || fail "Tessel.exe does not list the ${#files[@]} files dropped"
shot dropped
for ((i = 0; i < ${#files[@]}; i++)); do
  windows_path="Z:${work//\//\\}\\windows\\enc\\${files[$i]}"
  [ "$(sed -n 's/^item: //p' "$work/report" | sed -n "$((i + 1))p")" = "$windows_path" ] ||
    fail "item $((i + 1)) is not $windows_path"
  expect_reported "log: ADD_$windows_path"
done
click encode
inspect 300 "items: 0" "encode: enabled" "decode: enabled" "state: _ DONE _" ||
  fail "the encode batch did not end"
shot encoded
encode_lines=$(report_value log-lines)
mapfile -t packed < <(cd "$work/windows/enc" && ls -- *.LZS)
[ ${#packed[@]} -gt 0 ] || fail "the encode batch wrote no packed file"
cp "${packed[@]/#/$work/windows/enc/}" "$work/windows/dec/"
mapfile -t dropped < <(on_side windows dec "${packed[@]}")
drop_on_tessel "${dropped[@]}" || fail "the drop of the packed files did not finish"
inspect 60 "items: ${#packed[@]}" || fail "Tessel.exe does not list the packed files"
click decode
inspect 300 "items: 0" "encode: enabled" "decode: enabled" "!log-lines: $encode_lines" ||
  fail "the decode batch did not end"
shot decoded
report_log | comparable_log >"$work/windows.log"
close_tessel
echo "Tessel.exe: ${#files[@]} files encoded and decoded, $(grep -c '' "$work/windows.log") log lines, $(($(date +%s) - started)) s"

# ---- the Linux window program ----
started=$(date +%s)
start_linux_tessel linux "$linux_bin/Tessel" || fail "the Linux window program did not start"
shot linux-ready
mapfile -t dropped < <(on_side linux enc "${files[@]}")
drop_on_linux_tessel "${dropped[@]}" || fail "the Linux window took no drop"
xdotool mousemove --window "$linux_main" 68 148 click 1
read_linux_log_until "$encode_lines" || fail "the Linux encode batch did not log as many lines"
cp "${packed[@]/#/$work/linux/enc/}" "$work/linux/dec/"
mapfile -t dropped < <(on_side linux dec "${packed[@]}")
drop_on_linux_tessel "${dropped[@]}" || fail "the Linux window took no drop after its encode batch"
xdotool mousemove --window "$linux_main" 192 148 click 1
finish_linux_side linux-decoded
echo "Linux window: $(grep -c '' "$work/linux.comparable.log") log lines, $(($(date +%s) - started)) s"

# ---- the comparison ----
diff "$work/linux.comparable.log" "$work/windows.log" || fail "the logs differ (< Linux, > Tessel.exe)"
diff -r "$work/linux" "$work/windows" || fail "the files left differ"
for name in "${files[@]}"; do
  cmp "$work/windows/enc/$name" "$work/windows/dec/$name" || fail "$name decoded is not the original"
done
for name in "${packed[@]}"; do
  echo "$name: $(stat -c %s "$work/windows/enc/$name") bytes"
done
exit $failed
