#!/usr/bin/env python3
"""Writes the seeds of fuzz_uiengine_font_file: a tiny TrueType font (a
square "A" and a space) and the bitmap-font seeds of fuzz_cfont, each behind
the target's two leading bytes (kind: even bitmap font, odd TrueType; size)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "fuzz_uiengine_font_file")


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def square_glyph():
    points = [(50, 0), (550, 0), (550, 700), (50, 700)]
    out = struct.pack(">hhhhh", 1, 50, 0, 550, 700) + struct.pack(">HH", 3, 0)
    out += bytes([0x01] * 4)
    x = y = 0
    xs = ys = b""
    for px, py in points:
        xs += struct.pack(">h", px - x)
        ys += struct.pack(">h", py - y)
        x, y = px, py
    out += xs + ys
    return out + b"\0" * (len(out) % 2)


def cmap():
    ends, starts, deltas = [0x20, 0x41, 0xFFFF], [0x20, 0x41, 0xFFFF], [2 - 0x20, 1 - 0x41, 1]
    seg2 = 2 * len(ends)
    body = struct.pack(">HHHH", seg2, 4, 1, seg2 - 4)
    body += struct.pack(">3H", *ends) + b"\0\0" + struct.pack(">3H", *starts)
    body += struct.pack(">3H", *[d & 0xFFFF for d in deltas]) + struct.pack(">3H", 0, 0, 0)
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def tiny_ttf():
    glyph = square_glyph()
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0x000B, 1000, 0, 0,
                             0, 0, 600, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">Ihhh Hhhh hhh hhhh hH".replace(" ", ""), 0x10000, 800, -200, 0, 600, 0, 0, 600,
                             1, 0, 0, 0, 0, 0, 0, 0, 3),
        b"maxp": struct.pack(">I14H", 0x10000, 3, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        b"hmtx": struct.pack(">HhHhHh", 500, 0, 600, 50, 300, 0),
        b"loca": struct.pack(">4H", 0, 0, len(glyph) // 2, len(glyph) // 2),
        b"glyf": glyph,
        b"cmap": cmap(),
    }
    tags = sorted(tables)
    offset = 12 + 16 * len(tags)
    directory = struct.pack(">IHHHH", 0x10000, len(tags), 64, 2, 16 * len(tags) - 64)
    data = b""
    for tag in tags:
        table = tables[tag]
        directory += tag + struct.pack(">III", checksum(table), offset + len(data), len(table))
        data += table + b"\0" * (-len(table) % 4)
    return directory + data


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "square.ttf"), "wb") as f:
        f.write(b"\x01\x10" + tiny_ttf())
    for name in ("one-height.cfont", "two-heights.cfont"):
        with open(os.path.join(HERE, "corpus", "fuzz_cfont", name), "rb") as f:
            seed = f.read()
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(b"\x00\x0c" + seed)


if __name__ == "__main__":
    main()
