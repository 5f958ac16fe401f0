#!/usr/bin/env python3
"""Writes the small PNG bitmaps of the test skins (run from this folder)."""
import struct
import zlib


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def solid(r, g, b, a=255):
    return lambda x, y: (r, g, b, a)


# Four 40-pixel cells: red, green, blue, white.
CELLS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]

png("skins/default/btn.png", 4, 4, solid(255, 0, 0))
png("skins/default/btnLandscape.png", 4, 4, solid(0, 0, 255))
png("skins/default/onlydefault.png", 2, 2, solid(0, 255, 0))
png("skins/default/onlydefaultLandscape.png", 2, 2, solid(255, 255, 255))
png("skins/default/commonCheck.png", 3, 3, solid(255, 255, 0))
png("skins/default/tabs.png", 160, 30, lambda x, y: CELLS[x // 40] + (255,))
png("skins/test/btn.png", 4, 4, solid(0, 128, 0))
png("skins/test/btnLandscape.png", 4, 4, solid(128, 0, 128))
png("skins/test/grey.png", 2, 2, solid(200, 100, 50))
png("skins/test/commonCheck.png", 3, 3, solid(0, 255, 255))
