#!/usr/bin/env bash
# A merged batch on Tessel.exe under Wine and on the Linux window program,
# one after the other on the same X server with openbox: "Merge as one
# file." clicked, the merged file's name typed into the save dialog
# (xdotool), several files dropped, Do Encode clicked. The merged files
# must be the same byte for byte, the box cleared after the batch, the
# name kept, and the logs the same.
#   merge_as_on_linux.sh X11_DESKTOP RUN_UNDER_WINE PREFIX ARCH WINDOWS_BIN LINUX_BIN
set -uo pipefail
# shellcheck source=tests/windows/window/wine_desktop.sh
source "$(dirname "$0")/wine_desktop.sh"
linux_bin=$(realpath -m "${6:-/nonexistent}")
[ -x "$linux_bin/Tessel" ] || desktop_skip "the Linux window program was not built: nothing to compare with"
desktop_start "${@:1:5}"

dialog_title="Save to (Merged file : LMF)"
files=(notes.txt "data set.bin" small.txt)
mkdir -p "$work/windows/in"
for ((i = 1; i <= 2000; i++)); do echo "note $i: a merged file holds one record per file"; done >"$work/windows/in/notes.txt"
head -c 50000 /dev/urandom >"$work/windows/in/data set.bin"
echo "one line" >"$work/windows/in/small.txt"
mkdir -p "$work/linux"
cp -a "$work/windows/in" "$work/linux/"
on_side() {
  local side=$1
  shift
  for name; do echo "$side/in/$name"; done
}

# Types the path into the save dialog, once it is the window with the focus.
type_into_save_dialog() {
  local search=$1 path=$2 dialog
  until_true 60 "the save dialog" sh -c "$search >'$work/dialog'" || return 1
  dialog=$(head -1 "$work/dialog")
  xdotool windowactivate --sync "$dialog"
  shot "$3-save-dialog"
  xdotool type --delay 20 "$path"
  shot "$3-name-typed"
  xdotool key Return
}

# ---- Tessel.exe ----
start_tessel windows
inspect 180 "status: = READY =" || fail "Tessel.exe did not get ready"
click merge-check
inspect 60 "dialog: $dialog_title" || fail "no save dialog came up"
windows_merged="Z:${work//\//\\}\\windows\\merged"
type_into_save_dialog "xdotool search --onlyvisible --name '^Save to \\(Merged'" "$windows_merged" windows ||
  fail "no save dialog to type into"
inspect 60 "merge-name: $windows_merged.lmf" "merge-check: checked" "!dialog: $dialog_title" ||
  fail "the merge name is not the one typed with .lmf added"
mapfile -t dropped < <(on_side windows "${files[@]}")
drop_on_tessel "${dropped[@]}" || fail "the drop on Tessel.exe did not finish"
inspect 60 "items: ${#files[@]}" || fail "Tessel.exe does not list the files dropped"
click encode
inspect 300 "items: 0" "encode: enabled" "merge-check: unchecked" "state: _ DONE _" ||
  fail "the merged batch did not end, or left the box ticked"
expect_reported "merge-name: $windows_merged.lmf"
shot merged
report_log | comparable_log >"$work/windows.log"
close_tessel

# ---- the Linux window program ----
start_linux_tessel linux "$linux_bin/Tessel" || fail "the Linux window program did not start"
xdotool mousemove --window "$linux_main" 20 176 click 1
type_into_save_dialog "xdotool search --all --onlyvisible --pid $linux_pid --name '^Save to \\(Merged'" \
  "$work/linux/merged" linux || fail "no save dialog on the Linux window"
until_true 60 "the Linux save dialog to close" \
  sh -c "! xdotool search --all --onlyvisible --pid $linux_pid --name '^Save to'" || fail "the save dialog stays"
mapfile -t dropped < <(on_side linux "${files[@]}")
drop_on_linux_tessel "${dropped[@]}" || fail "the Linux window took no drop"
xdotool mousemove --window "$linux_main" 68 148 click 1
finish_linux_side linux-merged

# ---- the comparison ----
diff "$work/linux.comparable.log" "$work/windows.log" || fail "the logs differ (< Linux, > Tessel.exe)"
diff -r "$work/linux" "$work/windows" || fail "the files left differ"
[ -s "$work/windows/merged.lmf" ] || fail "Tessel.exe wrote no merged file"
echo "merged.lmf: $(stat -c %s "$work/windows/merged.lmf" 2>/dev/null) bytes from ${#files[@]} files"
exit $failed
