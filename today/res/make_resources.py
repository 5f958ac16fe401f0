#!/usr/bin/env python3
"""Writes the Today item's resource files into this folder.

icon101.png    the program icon, 32 x 32 with alpha
bitmap104.bmp  32 x 32, 16 bits per pixel (5-6-5), magenta = transparent
bitmap191.bmp  132 x 21, 24 bits per pixel, magenta = transparent
The dialog template dialog500.txt is written by hand.
Run it again only to change the pictures; the files are kept in the tree.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MAGENTA = (255, 0, 255)

# 5 x 7 capitals for the name strip.
FONT = {
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
}


def icon():
    """A teal disc with a white arrow pointing up-right; clear outside."""
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            dx, dy = x - 15.5, y - 15.5
            if dx * dx + dy * dy > 15.5 * 15.5:
                row.append((0, 0, 0, 0))
            elif y >= 8 and y <= 23 and abs(x - 15.5) <= (y - 8) / 2.2:
                row.append((255, 255, 255, 255))
            else:
                row.append((30, 110, 140, 255))
        rows.append(row)
    return rows


def compass():
    """An orange ring with a red needle; magenta around and inside."""
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            dx, dy = x - 15.5, y - 15.5
            r2 = dx * dx + dy * dy
            if 11 * 11 <= r2 <= 14 * 14:
                row.append((248, 128, 0))
            elif abs(dx) <= 1.5 and -9 <= dy <= 9:
                row.append((200, 24, 24) if dy < 0 else (40, 40, 40))
            else:
                row.append(MAGENTA)
        rows.append(row)
    return rows


def strip():
    """A dark blue bar with the name in white; magenta corners and border."""
    w, h = 132, 21
    rows = [[MAGENTA] * w for _ in range(h)]
    for y in range(2, 19):
        for x in range(2, 130):
            corner = (x < 4 or x > 127) and (y < 4 or y > 16)
            if not corner:
                rows[y][x] = (20, 40, 110)
    x0, y0 = 30, 3
    for i, letter in enumerate("WAYFEN"):
        for gy, line in enumerate(FONT[letter]):
            for gx, bit in enumerate(line):
                if bit == "1":
                    for sy in range(2):
                        for sx in range(2):
                            x = x0 + i * 12 + gx * 2 + sx
                            y = y0 + gy * 2 + sy
                            if y < h:
                                rows[y][x] = (255, 255, 255)
    return rows


def png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def bmp(path, rows, bpp):
    h, w = len(rows), len(rows[0])
    stride = (w * bpp // 8 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            if bpp == 16:
                line += struct.pack("<H", ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
            else:
                line += bytes((b, g, r))
        line += b"\x00" * (stride - len(line))
        pixels += line
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F) if bpp == 16 else b""
    offset = 14 + 40 + len(masks)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 3 if bpp == 16 else 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + masks + pixels)


if __name__ == "__main__":
    png(os.path.join(HERE, "icon101.png"), icon())
    bmp(os.path.join(HERE, "bitmap104.bmp"), compass(), 16)
    bmp(os.path.join(HERE, "bitmap191.bmp"), strip(), 24)
