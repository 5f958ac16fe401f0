#!/usr/bin/env python3
"""Writes the small bitmaps of the acceptance skin (8-bit RGBA PNGs).

Run from this folder: ./make-bitmaps.py. The output is committed; the
script is kept so that the pictures can be made again or changed.
"""
import struct
import zlib


def png(path, width, height, pixel):
    rows = b"".join(
        b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        out.write(chunk(b"IEND", b""))


def checker(x, y):
    return (200, 40, 40, 255) if (x // 4 + y // 4) % 2 else (250, 230, 90, 255)


def frame(x, y):
    # A 24 x 24 panel: dark 4-pixel rim, light inside, a mark in each corner.
    if min(x, y, 23 - x, 23 - y) < 4:
        return (30, 60, 120, 255)
    return (180, 210, 240, 255)


def strip(x, y):
    # Four 16 x 16 frames of different colours, a bar moving down.
    colours = [(220, 30, 30), (30, 200, 30), (30, 30, 220), (220, 200, 30)]
    f = x // 16
    r, g, b = colours[f]
    if y // 4 == f:
        return (255, 255, 255, 255)
    return (r, g, b, 255)


def photo(x, y):
    # A 64 x 40 landscape: sky gradient over green ground and a sun.
    if (x - 48) ** 2 + (y - 10) ** 2 < 36:
        return (255, 220, 40, 255)
    if y > 26:
        return (40, 140 + y, 50, 255)
    return (90 + 2 * y, 150 + 2 * y, 240, 255)


def icon(x, y):
    # A 12 x 12 round marker with transparent corners.
    d = (x - 5.5) ** 2 + (y - 5.5) ** 2
    if d > 36:
        return (0, 0, 0, 0)
    return (230, 60, 160, 255) if d > 9 else (255, 255, 255, 255)


png("skins/accept/checker.png", 8, 8, checker)
png("skins/accept/panel.png", 24, 24, frame)
png("skins/accept/strip4.png", 64, 16, strip)
png("skins/accept/photo.png", 64, 40, photo)
png("skins/accept/marker.png", 12, 12, icon)
