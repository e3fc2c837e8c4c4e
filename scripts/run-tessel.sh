#!/usr/bin/env bash
# Installs what the build needs, builds, and starts Tessel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Tessel needs a desktop session: no DISPLAY or WAYLAND_DISPLAY is set." >&2
  exit 1
fi
exec build/bin/Tessel "$@"
