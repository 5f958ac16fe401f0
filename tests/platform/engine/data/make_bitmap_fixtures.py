#!/usr/bin/env python3
"""Writes the small bitmap files the drawing tests read, byte by byte from
the published formats, so that the decoders are checked against files they
did not write themselves. Run from this folder; the outputs are committed."""
import struct
import zlib


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, bit_depth, colour_type, rows, extra=b""):
    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra +
            png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# 3 x 2 RGBA: red, green at 128, blue clear / white, black, (10, 20, 30) at 40.
write("rgba_3x2.png", png(3, 2, 8, 6, [
    bytes([255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0]),
    bytes([255, 255, 255, 255, 0, 0, 0, 255, 10, 20, 30, 40]),
]))

# 4 x 1 palette of 2-bit indices 0, 1, 2, 3: red, green, blue (clear by
# tRNS), black.
palette = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0])
write("palette_4x1.png", png(4, 1, 2, 3, [bytes([0b00011011])],
                             png_chunk(b"PLTE", palette) + png_chunk(b"tRNS", bytes([255, 255, 0]))))

# 2 x 1 16-bit grey: white, black.
write("grey16_2x1.png", png(2, 1, 16, 0, [bytes([0xFF, 0xFF, 0, 0])]))

# 2 x 2 24-bit BMP, bottom-up: top row red, green; bottom row blue, white.
rows = [bytes([255, 0, 0, 255, 255, 255]) + b"\0\0", bytes([0, 0, 255, 0, 255, 0]) + b"\0\0"]
pixels = b"".join(rows)
info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
write("rgb_2x2.bmp", b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 54) + info + pixels)

# 2 x 1 ".cbmp" with alpha: red opaque, blue at 128 (blue, green, red, alpha).
packed = zlib.compress(bytes([0, 0, 255, 255, 255, 0, 0, 128]))
write("alpha_2x1.cbmp", b"CBMP" + struct.pack("<HHiiI", 1, 1, 2, 1, len(packed)) + packed)

# An 8192 x 8192 RGBA header over a few bytes of image data: refused before
# anything of that size is allocated.
write("huge_header.png", png(8192, 8192, 8, 6, [bytes(8)]))
