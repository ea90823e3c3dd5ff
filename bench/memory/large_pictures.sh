#!/usr/bin/env bash
# Peak memory and time of a headless run whose home scene shows nine valid 8192 x 8192 PNGs
# (a copy of the resource directory with every home picture, in every variant, replaced).
#   bench/memory/large_pictures.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:?build directory}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$build/resources" "$work/resources"
python3 - "$work/big.png" <<'PY'
import struct, sys, zlib
side = 8192
row = b"\0" + bytes([200, 120, 180, 255]) * side
stripe = b"\0" + bytes([40, 40, 90, 255]) * side
body = zlib.compressobj(9)
data = b"".join(body.compress(stripe if y % 512 < 8 else row) for y in range(side)) + body.flush()
def chunk(kind, payload):
    return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", data) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
for f in "$work"/resources/images/home/*.png; do cp "$work/big.png" "$f"; done
printf 'wait 500\nscreenshot %s/shot.png\nwait 500\nquit\n' "$work" >"$work/run.script"
mkdir -p "$work/tmp"
echo "picture file: $(stat -c %s "$work/big.png") bytes"
/usr/bin/time -f "peak resident memory: %M KB, wall time: %e s" \
  "$build/game/makeover" --headless --screen 1080x1920 --resource-dir "$work/resources" \
  --temp-dir "$work/tmp" --seed 7 --script "$work/run.script" 2>&1 | grep -E "peak|picture|Unable" || true
