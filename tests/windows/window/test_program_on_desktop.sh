#!/usr/bin/env bash
# A Windows test program that makes windows of its own (the Win32 windows'
# tests), run under Wine on an X server of its own with openbox, from the
# build's bin folder, beside LZSS.DLL; its status is the test's.
#   test_program_on_desktop.sh X11_DESKTOP RUN_UNDER_WINE PREFIX ARCH WINDOWS_BIN PROGRAM
set -uo pipefail
# shellcheck source=tests/windows/window/wine_desktop.sh
source "$(dirname "$0")/wine_desktop.sh"
program=$6
desktop_start "${@:1:5}"
[ -e "$bin/$program" ] || desktop_skip "$bin/$program was not built"
(cd "$bin" && wine_run "$bin/$program")
