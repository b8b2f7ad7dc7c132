#!/bin/sh
# Regenerates the GIF fixtures of the kernel tests with an independent
# encoder (ImageMagick's convert) and a small byte rewrite in Python for the
# table layouts convert does not write. The tests compute the same colour
# formulas, so a fixture is right when its colours match them.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ppm WIDTH HEIGHT MODULUS FORMULA: a plain PPM whose pixel (x, y) has colour
# number k = FORMULA mod MODULUS, colour (k*29 mod 256, 255 - k, k*71 mod 256).
ppm() {
    python3 - "$@" <<'PY'
import sys
w, h, m, f = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
print("P3\n%d %d\n255" % (w, h))
for y in range(h):
    row = []
    for x in range(w):
        k = eval(f) % m
        row.append("%d %d %d" % (k * 29 % 256, 255 - k, k * 71 % 256))
    print(" ".join(row))
PY
}

# Comment and graphic-control extensions before the image.
ppm 5 4 4 "x + 2*y" > "$tmp/ext.ppm"
convert -delay 10 "$tmp/ext.ppm" -set comment "made by convert" extensions.gif

# Rows in GIF's interlace order.
ppm 3 11 11 "y" > "$tmp/rows.ppm"
convert "$tmp/rows.ppm" -interlace GIF interlaced.gif

# 256 colours and enough data to fill the 4096-code table several times.
ppm 96 96 256 "x*x + 3*x*y + y" > "$tmp/many.ppm"
convert "$tmp/many.ppm" -colors 256 many_colours.gif

# A local colour table only, and a local table larger than the global one:
# the image data stay convert's, only the tables move.
ppm 6 5 8 "x + y" > "$tmp/eight.ppm"
convert "$tmp/eight.ppm" "$tmp/eight.gif"
python3 - "$tmp/eight.gif" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
flags = data[10]
assert flags & 0x80, "convert wrote no global table"
bits = (flags & 7) + 1
table = data[13:13 + 3 * (1 << bits)]
rest = data[13 + len(table):]
at = rest.index(b",")
head, desc, body = rest[:at], rest[at:at + 10], rest[at + 10:]
assert desc[9] & 0x80 == 0
local = bytes(desc[:9]) + bytes([0x80 | (bits - 1)]) + table + body

screen = bytearray(data[:13])
screen[10] = flags & 0x70          # no global table
open("local_only.gif", "wb").write(bytes(screen) + head + local)

screen[10] = (flags & 0x70) | 0x80  # a global table of two entries
open("local_larger.gif", "wb").write(bytes(screen) + bytes([0, 0, 0, 255, 255, 255]) + head + local)
PY
