#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, in a Wine prefix of
# the build's own, without a display:
#   run-under-wine.sh PREFIX start          makes the prefix (wineboot)
#   run-under-wine.sh PREFIX ARCH PROGRAM [ARGS...]
#   run-under-wine.sh PREFIX stop           ends its wineserver, removes it
# Exits 77, which the tests take as skipped, when Wine (or for x86, its
# 32-bit half) is not installed.
set -euo pipefail
export WINEPREFIX=$1
shift
case $WINEPREFIX in
  /*/wine-prefix) ;;
  *) echo "run-under-wine.sh: the prefix must be a folder named wine-prefix: $WINEPREFIX" >&2; exit 2 ;;
esac
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs at the first start, and no windows.
export WINEDLLOVERRIDES="mscoree,mshtml="
[ -n "${WINE_KEEP_DISPLAY:-}" ] || unset DISPLAY WAYLAND_DISPLAY  # kept by the tests on an X server
# Wine wants a home folder; CI may run without one.
export HOME=${HOME:-$WINEPREFIX}

skip() {
  echo "skipped: $1 (scripts/deps.sh installs it)"
  exit 77
}
command -v wine >/dev/null || skip "Wine is not installed"

case $1 in
  start)
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    started=$(date +%s)
    wine wineboot --init </dev/null
    wineserver --wait
    echo "Wine prefix $WINEPREFIX made in $(($(date +%s) - started)) s"
    ;;
  stop)
    if [ -d "$WINEPREFIX" ]; then
      wineserver --kill || true
      rm -rf "$WINEPREFIX"
    fi
    ;;
  *)
    arch=$1
    shift
    if [ "$arch" = x86 ] && [ ! -e /usr/lib/wine/wine ] && ! command -v wine32 >/dev/null; then
      skip "the 32-bit Wine (Debian package wine32:i386) is not installed"
    fi
    [ -d "$WINEPREFIX" ] || skip "the Wine prefix could not be made"
    # Standard input is passed on (a test may pipe into the program), but
    # never a terminal, which Wine would wait on.
    if [ -t 0 ]; then
      exec wine "$@" </dev/null
    fi
    exec wine "$@"
    ;;
esac
