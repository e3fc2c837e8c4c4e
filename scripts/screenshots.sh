#!/usr/bin/env bash
# Remakes docs/main-window.png and docs/log-window.png from the real windows,
# drawn offscreen, so no desktop session is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target tessel-screenshots lzss
QT_QPA_PLATFORM=offscreen "$build_dir/bin/tessel-screenshots" docs
echo "wrote docs/main-window.png and docs/log-window.png"
