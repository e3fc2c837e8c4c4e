#!/usr/bin/env bash
# Renders the PNG sizes of the application icon from tessel.svg and packs
# them into tessel.ico. Both are committed, so a build needs no SVG renderer;
# run this after editing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "tessel-$size.png" tessel.svg
done
./render-ico.sh
