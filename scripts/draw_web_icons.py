#!/usr/bin/env python3
"""Draws the game's icons (a tank on a dark tile) as PNG files: draw_web_icons.py OUT_DIR."""
import math
import struct
import sys
import zlib

BACK = (29, 33, 39)
RIM = (232, 138, 36)
HULL = (110, 128, 70)
DARK = (58, 66, 40)


def inside_rounded(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and x0 <= x <= x1 and y0 <= y <= y1


def colour_at(u, v, maskable):
    """The icon at (u, v) in 0..1 (y down). Maskable icons keep the art inside the safe circle."""
    if maskable:
        u, v = 0.5 + (u - 0.5) / 0.72, 0.5 + (v - 0.5) / 0.72
    elif not inside_rounded(u, v, 0.02, 0.02, 0.98, 0.98, 0.18):
        return None
    if not maskable and not inside_rounded(u, v, 0.06, 0.06, 0.94, 0.94, 0.15):
        return RIM
    # Tracks, hull, turret and barrel, facing right.
    if inside_rounded(u, v, 0.14, 0.58, 0.86, 0.76, 0.09):
        stripe = int(u * 40) % 2 == 0
        return DARK if stripe or not (0.60 < v < 0.74) else HULL
    if 0.20 <= u <= 0.80 and 0.46 <= v <= 0.60 - (abs(u - 0.5) - 0.22) * 0.3:
        return HULL
    if (u - 0.47) ** 2 / 0.03 + (v - 0.42) ** 2 / 0.012 <= 1.0:
        return HULL
    if 0.55 <= u <= 0.90 and 0.385 <= v <= 0.425:
        return RIM if u > 0.84 else DARK
    return BACK


def png(size, maskable):
    rows = []
    samples = 3  # a little smoothing at the edges
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size, maskable)
                    if c is None:
                        continue
                    acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 255
            n = samples * samples
            alpha = acc[3] // n
            if alpha:
                # Colour averaged over the covered samples; coverage becomes the alpha.
                covered = acc[3] / 255
                row += bytes([int(acc[0] / covered), int(acc[1] / covered), int(acc[2] / covered), alpha])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1]
    for name, size, maskable in [("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)]:
        with open(f"{out}/{name}", "wb") as f:
            f.write(png(size, maskable))


if __name__ == "__main__":
    main()
