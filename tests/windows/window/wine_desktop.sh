# shellcheck shell=bash
# Sourced by the tests of Tessel.exe under Wine on an X server of their
# own: an Xvfb with openbox, a copy of the build's Wine prefix with a
# wineserver of its own, Tessel.exe started there and looked at through
# tessel_inspect.exe, clicks by xdotool, drops by x11_desktop, and a
# screenshot of the screen at each step. Every wait is "until it holds",
# with a generous timeout, so that a loaded machine only makes it slower.
#   desktop_start X11_DESKTOP RUN_UNDER_WINE SHARED_PREFIX ARCH WINDOWS_BIN
# sets $work (kept when KEEP_WORK is set), $display, $x11_desktop, $bin;
# screenshots go to $work/shots and, when TESSEL_SHOTS is a folder, there
# too, named after the test. Skips (exit 77) with a message when something
# it needs is missing.

failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

desktop_skip() {
  echo "skipped: $1"
  exit 77
}

# The report of the last look (inspect), and its value for a key.
report_value() {
  sed -n "s/^$1: //p" "$work/report" | head -1
}

desktop_start() {
  x11_desktop=$(realpath -m "$1") run_under_wine=$(realpath -m "$2") shared_prefix=$3 arch=$4
  bin=$(realpath -m "$5")
  test_name=$(basename "$0" .sh)
  [ -x "$x11_desktop" ] || desktop_skip "the XDND sender was not built (the xcb headers are missing)"
  [ -e "$bin/Tessel.exe" ] || desktop_skip "$bin/Tessel.exe was not built"
  [ -e "$bin/tessel_inspect.exe" ] || desktop_skip "$bin/tessel_inspect.exe was not built"
  local tool package
  for tool in Xvfb:xvfb openbox:openbox xdotool:xdotool xwd:x11-apps xprop:x11-utils convert:imagemagick; do
    package=${tool#*:}
    command -v "${tool%%:*}" >/dev/null || desktop_skip "${tool%%:*} is not installed (Debian package $package)"
  done
  command -v wine >/dev/null || desktop_skip "Wine is not installed (scripts/deps.sh installs it)"
  [ -d "$shared_prefix" ] || desktop_skip "the Wine prefix $shared_prefix was not made"
  work=$(mktemp -d /tmp/tessel-wine-window.XXXXXX)
  trap desktop_stop EXIT
  # A test ended by its timeout still stops what it started.
  trap 'exit 143' TERM INT HUP
  mkdir -p "$work/shots"
  shots=0
  start_x_server
  copy_wine_prefix
}

# Xvfb picks a free display number itself (-displayfd), so that tests side
# by side never share one.
start_x_server() {
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display-number" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  until_true 60 "Xvfb to start" test -s "$work/display-number" || exit 1
  display=:$(head -1 "$work/display-number")
  export DISPLAY=$display
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  until_true 60 "openbox to start" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' || exit 1
}

# A prefix of the test's own, so that its wineserver and Wine's desktop run
# on this display: the build's prefix with its programs and libraries
# linked, not copied, and every other file (the registry, the settings)
# copied, since Wine writes those.
copy_wine_prefix() {
  prefix=$work/wine/wine-prefix
  mkdir -p "$work/wine"
  cp -al "$shared_prefix" "$prefix"
  find "$prefix" -type f ! -iname '*.dll' ! -iname '*.exe' ! -iname '*.drv' ! -iname '*.sys' \
    ! -iname '*.ocx' ! -iname '*.acm' ! -iname '*.cpl' ! -iname '*.tlb' ! -iname '*.nls' ! -iname '*.ttf' \
    -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv "$f.copy" "$f"; done' sh {} +
}

desktop_stop() {
  local status=$?
  if [ -n "${prefix:-}" ]; then
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  fi
  [ -n "${linux_pid:-}" ] && kill "$linux_pid" 2>/dev/null
  [ -n "${openbox_pid:-}" ] && kill "$openbox_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ -n "${KEEP_WORK:-}" ]; then
    echo "work folder kept: $work"
  else
    rm -rf "$work"
  fi
  exit "$status"
}

# Runs a command until it succeeds, at most SECONDS long; says what it
# waited for when it never did.
until_true() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$(($(date +%s) + seconds))
  until "$@" >/dev/null 2>&1; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "gave up after $seconds s waiting for $what"
      return 1
    fi
    sleep 0.2
  done
}

# A Windows program under the test's prefix, on its display.
wine_run() {
  WINE_KEEP_DISPLAY=1 "$run_under_wine" "$prefix" "$arch" "$@"
}

# Starts Tessel.exe (the given copy, or the build's) in the folder
# $work/FOLDER, its output in $work/tessel.out, its exit status in
# $work/tessel.status once it ends.
# Text that the coder works on slowly, 4 × 40 MiB of short words, written
# to FILE: on one thread (LZSS_THREADS=1) its batch lasts seconds even on a
# fast machine, long enough to do something to the window meanwhile.
#   write_slow_text FILE
write_slow_text() {
  awk 'BEGIN {
    split("packer window gauge file batch the tessel codec", words, " ")
    srand(17)
    for (size = 0; size < 40 * 1048576; size += length(word) + 2) {
      word = words[int(rand() * 8) + 1]
      printf "%s %d", word, int(rand() * 10)
    }
  }' >"$1.part"
  cat "$1.part" "$1.part" "$1.part" "$1.part" >"$1"
  rm "$1.part"
}

start_tessel() {
  local folder=$1 program=${2:-$bin/Tessel.exe}
  rm -f "$work/tessel.status"
  (cd "$work/$folder" && wine_run "$program" >"$work/tessel.out" 2>&1; echo $? >"$work/tessel.status") &
}

# Looks at Tessel.exe's windows until every condition holds (see
# tessel_inspect.cpp), the report in $work/report; false, with the report
# and what did not hold, after the timeout.
inspect() {
  local timeout=$1
  shift
  if ! wine_run "$bin/tessel_inspect.exe" wait --timeout "$timeout" "$@" >"$work/report" 2>"$work/inspect.err"; then
    echo "--- Tessel.exe's windows:"
    cat "$work/report" "$work/inspect.err"
    return 1
  fi
}

# The screen as it is now, as $work/shots/NN-NAME.png.
shot() {
  shots=$((shots + 1))
  local file
  file=$(printf '%s/shots/%02d-%s.png' "$work" "$shots" "$1")
  xwd -root -silent | convert xwd:- "$file"
  if [ -d "${TESSEL_SHOTS:-}" ]; then
    cp "$file" "$TESSEL_SHOTS/$test_name-$arch-$(basename "$file")"
  fi
}

# Clicks the middle of a control whose screen rectangle the last report
# gives as KEY-rect (Wine's screen is the X server's root window).
click() {
  local left top width height
  read -r left top width height <<<"$(report_value "$1-rect")"
  if [ -z "$height" ]; then
    fail "no $1 to click in the report"
    return 1
  fi
  xdotool mousemove --sync $((left + width / 2)) $((top + height / 2)) click 1
}

# Drops files, given relative to $work, on Tessel.exe's main window at a
# point inside its file list.
drop_on_tessel() {
  (cd "$work" && "$x11_desktop" drop "$(report_value x11-window)" 100 50 "$@")
}

# The log lines of the last report, one a line.
report_log() {
  sed -n 's/^log: //p' "$work/report"
}

# Log lines of the two sides made comparable: Wine's drive Z: path of a
# side's folder and the Linux path of the other become ROOT, and the one
# word of the banner that names the desktop becomes DESKTOP.
comparable_log() {
  sed -e 's|Z:\\|/|g' -e 's|\\|/|g' -e "s|$work/[a-z]*/|ROOT/|g" \
    -e 's/^\(Tessel - LZSS file packer for the \)\(Linux\|Windows\)\( desktop\)$/\1DESKTOP\3/' -e '$a\'
}

# Whether the last report holds the line.
reported() {
  grep -qxF "$1" "$work/report"
}

expect_reported() {
  reported "$1" || fail "Tessel.exe's windows do not show \"$1\" but: $(grep "^${1%%: *}: " "$work/report")"
}

# Ends Tessel.exe from its frame (the window manager's close) and waits
# for the process to end, with exit status 0.
close_tessel() {
  "$x11_desktop" close "$(report_value x11-window)" || fail "could not ask Tessel.exe to close"
  inspect 120 gone || fail "Tessel.exe's window is still there after its close"
  until_true 120 "Tessel.exe to end" test -s "$work/tessel.status" || fail "Tessel.exe did not end"
  [ "$(cat "$work/tessel.status" 2>/dev/null)" = 0 ] || fail "Tessel.exe ended with status $(cat "$work/tessel.status" 2>/dev/null)"
}

# The Linux window program on the same display, started in $work/FOLDER
# with its log window shown (a click on "View log. messages."); its main
# window's X id in $linux_main, its log window's in $linux_log.
start_linux_tessel() {
  local folder=$1 program=$2
  # On this display, whatever platform the suite runs the Qt tests on.
  (cd "$work/$folder" && exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$program") >"$work/linux.out" 2>&1 &
  linux_pid=$!
  until_true 60 "the Linux window" sh -c \
    "xdotool search --all --onlyvisible --pid $linux_pid --name '^Tessel v1' >'$work/linux-main'" || {
    cat "$work/linux.out"
    return 1
  }
  linux_main=$(head -1 "$work/linux-main")
  xdotool mousemove --window "$linux_main" 150 176 click 1
  until_true 60 "the Linux log window" sh -c \
    "xdotool search --all --onlyvisible --pid $linux_pid --name '^LOG\$' >'$work/linux-log'" || return 1
  linux_log=$(head -1 "$work/linux-log")
}

# The Linux log window's text, as a user copies it: a click into it, then
# Ctrl+A until the selection's text has at least COUNT lines (a click
# between would empty the selection for a moment); in $work/linux.log.
read_linux_log_until() {
  local count=$1 deadline=$(($(date +%s) + 180))
  xdotool mousemove --window "$linux_log" 60 40 click 1
  : >"$work/linux.log"
  while [ "$(grep -c '' "$work/linux.log")" -lt "$count" ]; do
    if [ "$(date +%s)" -ge "$deadline" ]; then
      echo "the Linux log has $(grep -c '' "$work/linux.log") lines, not $count"
      return 1
    fi
    sleep 0.2
    xdotool key ctrl+a
    "$x11_desktop" selection >"$work/linux.log" 2>/dev/null
  done
}

# Drops files, given relative to $work, on the Linux main window, once it
# takes them: it refuses a drop until its batch has ended.
drop_on_linux_tessel() {
  until_true 120 "the Linux window to take the drop" \
    sh -c 'cd "$1" && shift && exec "$@"' sh "$work" "$x11_desktop" drop "$linux_main" 100 50 "$@"
}

# Once the Linux log has as many lines as Tessel.exe's ($work/windows.log):
# a screenshot, the log made comparable in $work/linux.comparable.log, and
# the Linux window program closed.
finish_linux_side() {
  read_linux_log_until "$(grep -c '' "$work/windows.log")" || fail "the Linux batch did not log as many lines"
  shot "$1"
  comparable_log <"$work/linux.log" >"$work/linux.comparable.log"
  close_linux_tessel
}

# Ends the Linux window program from its frame.
close_linux_tessel() {
  "$x11_desktop" close "$linux_main"
  local waited=0
  while kill -0 "$linux_pid" 2>/dev/null && [ $waited -lt 600 ]; do
    sleep 0.2
    waited=$((waited + 1))
  done
  wait "$linux_pid" || fail "the Linux window program ended with status $?"
  linux_pid=
}
