#!/usr/bin/env bash
# Packs the PNG sizes into tessel.ico, the icon of the Windows LZSS.DLL: an
# icon directory whose images are the PNGs themselves, as Windows reads
# them since Vista. tessel.ico is committed; run this after render-pngs.sh.
set -euo pipefail
cd "$(dirname "$0")"
sizes=(16 32 48 256)

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }

{
  le16 0; le16 1; le16 ${#sizes[@]}
  offset=$((6 + 16 * ${#sizes[@]}))
  for size in "${sizes[@]}"; do
    bytes=$(stat -c %s "tessel-$size.png")
    le16 $((size & 255 | (size & 255) << 8))  # width, height; 0 stands for 256
    le16 0                                     # no palette
    le16 1; le16 32                            # planes, bits per pixel
    le32 "$bytes"; le32 "$offset"
    offset=$((offset + bytes))
  done
  for size in "${sizes[@]}"; do cat "tessel-$size.png"; done
} > tessel.ico
