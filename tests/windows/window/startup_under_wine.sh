#!/usr/bin/env bash
# Tessel.exe's start-up under Wine on an X server with openbox, once beside
# LZSS.DLL and once alone in a folder: the log's lines in order, the
# caption, the buttons, the log window hidden or shown under the main
# window, a drop refused without the library, and a close from the frame.
#   startup_under_wine.sh X11_DESKTOP RUN_UNDER_WINE PREFIX ARCH WINDOWS_BIN
set -uo pipefail
# shellcheck source=tests/windows/window/wine_desktop.sh
source "$(dirname "$0")/wine_desktop.sh"
desktop_start "$@"

# The log window as wide as the main window, right under it, left edges aligned.
log_window_docked() {
  inspect 10 || return 1
  local main_left main_top main_width main_height log_left log_top log_width
  read -r main_left main_top main_width main_height <<<"$(report_value main-rect)"
  read -r log_left log_top log_width _ <<<"$(report_value log-rect)"
  [ "$log_left" = "$main_left" ] && [ "$log_top" = $((main_top + main_height)) ] && [ "$log_width" = "$main_width" ]
}

banner=("Tessel - LZSS file packer for the Windows desktop" "Made by the Tessel developers"
  "=============================================" "")

# With the library: the report names it and the window is ready.
mkdir -p "$work/with"
start_tessel with
# The caption is set after the last line is logged.
if inspect 180 "log: = READY =" "status: = READY =" "!caption: " "main-windows: 1"; then
  shot ready
  report_log >"$work/with.log"
  expected=("${banner[@]}" "LZSS.DLL ready" "Library initial code = VORN_LZSS_CODEC_x86"
    "Library version = 1.2.1" "Library functions :")
  for ((i = 0; i < ${#expected[@]}; i++)); do
    line=$(sed -n "$((i + 1))p" "$work/with.log")
    [ "$line" = "${expected[$i]}" ] || fail "log line $((i + 1)) is \"$line\", not \"${expected[$i]}\""
  done
  # The function list, one name a line, then the last line.
  grep -qxF "GetDLLinfo" "$work/with.log" || fail "the function list is not in the log"
  [ "$(tail -1 "$work/with.log")" = "= READY =" ] || fail "the log does not end in \"= READY =\""
  expect_reported "caption: Tessel v1.2b (VORN_LZSS_CODEC_x86 version1.2.1)"
  expect_reported "encode: enabled"
  expect_reported "decode: enabled"
  expect_reported "log-window: hidden"
  expect_reported "log-check: unchecked"
  expect_reported "state: - Welcome -"
  expect_reported "merge-name: NO FILE"
  expect_reported "items: 0"
  echo "with LZSS.DLL: $(grep -c '' "$work/with.log") log lines"
  close_tessel
else
  fail "Tessel.exe beside LZSS.DLL did not report the library ready"
fi

# Without it: the reason in the log, shown under the main window.
mkdir -p "$work/alone" "$work/without"
cp "$bin/Tessel.exe" "$work/alone/"
start_tessel without "$work/alone/Tessel.exe"
if inspect 180 "log: recommanded DLL version = 1.3.5" "log-window: shown" "encode: disabled" "decode: disabled" \
  "main-windows: 1"; then
  shot missing-library
  report_log >"$work/without.log"
  printf '%s\n' "${banner[@]}" "Error: Can not load LZSS.DLL file. " "Need LZSS.DLL for encode/decode file." \
    "recommanded DLL version = 1.3.5" >"$work/without.expected"
  diff "$work/without.expected" "$work/without.log" || fail "the log without LZSS.DLL is not as expected"
  expect_reported "caption: "
  expect_reported "encode: disabled"
  expect_reported "decode: disabled"
  expect_reported "log-check: checked"
  expect_reported "status: recommanded DLL version = 1.3.5"
  # The window manager may still be placing the main window's frame.
  until_true 60 "the log window to hang under the main window" log_window_docked ||
    fail "the log window ($(report_value log-rect)) does not hang under the main window ($(report_value main-rect))"
  # The main window takes no drop.
  : >"$work/without/refused.txt"
  drop_on_tessel without/refused.txt 2>/dev/null
  [ $? = 1 ] || fail "the drop was not refused without LZSS.DLL"
  inspect 30 "items: 0" || fail "a file was listed though the drop was refused"
  close_tessel
else
  fail "Tessel.exe without LZSS.DLL did not report it missing"
fi

exit $failed
