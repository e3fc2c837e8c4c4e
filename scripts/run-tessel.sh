#!/usr/bin/env bash
# Installs what building and running Tessel need, builds, and starts Tessel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Tessel needs a desktop session: no DISPLAY or WAYLAND_DISPLAY is set." >&2
  exit 1
fi
exec build/bin/Tessel "$@"
