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

# Scroll-bar faces under names of their own (the scroll-bar tests point the
# skin settings at them), so that the other pages keep their plain bars.
SCROLL = {
    "sbUp": (16, 16, (255, 0, 0)),
    "sbUpPressed": (16, 16, (128, 0, 0)),
    "sbDown": (16, 16, (0, 0, 255)),
    "sbDownPressed": (16, 16, (0, 0, 128)),
    "sbUpLarge": (24, 20, (255, 128, 0)),
    "sbUpLargePressed": (24, 20, (128, 64, 0)),
    "sbDownLarge": (24, 20, (0, 128, 255)),
    "sbDownLargePressed": (24, 20, (0, 64, 128)),
    "sbInner": (24, 24, (200, 200, 200)),
    "sbHeader": (16, 4, (0, 255, 0)),
    "sbFooter": (16, 4, (0, 128, 0)),
    "sbGrip": (8, 12, (255, 255, 0)),
    "sbGrip1": (1, 12, (255, 255, 0)),
    "sbBack": (16, 30, (128, 0, 128)),
    "sbSimple": (6, 10, (0, 255, 255)),
    "sbBackground": (24, 24, (60, 60, 60)),
}
for name, (w, h, colour) in SCROLL.items():
    png("skins/test/%s.png" % name, w, h, solid(*colour))
# Shadow quarters: black on the left half, white on the right.
png("skins/test/sbShadow.png", 8, 8, lambda x, y: (10, 10, 10, 255) if x < 4 else (250, 250, 250, 255))
