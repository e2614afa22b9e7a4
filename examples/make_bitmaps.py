#!/usr/bin/env python3
"""Writes the pictures of the example book: logo.BMP and note.BMP.

Both are 16-colour bitmaps with the 12-byte core header, the bitmap form that
IPF compilers on OS/2 and elsewhere read. Run it in the examples folder; the
files are committed, so this is only needed to change the pictures.
"""
import struct

# The 16 colours of the palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def write_bmp(name, rows):
    """rows: strings of hexadecimal palette digits, top row first."""
    width, height = len(rows[0]), len(rows)
    row_bytes = (width * 4 + 31) // 32 * 4
    pixels = b""
    for row in reversed(rows):  # a bitmap stores its bottom row first
        data = bytes(int(row[i], 16) << 4 | int((row + "0")[i + 1], 16)
                     for i in range(0, width, 2))
        pixels += data + b"\0" * (row_bytes - len(data))
    palette = b"".join(bytes((b, g, r)) for r, g, b in PALETTE)
    offset = 14 + 12 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    core = struct.pack("<IHHHH", 12, width, height, 1, 4)
    with open(name, "wb") as out:
        out.write(header + core + palette + pixels)


# A note: a yellow sheet with a folded corner and three lines of text.
NOTE = [
    "FFFFFFFFFFFFFFFF",
    "F00000000000FFFF",
    "F0BBBBBBBBB00FFF",
    "F0BBBBBBBBB070FF",
    "F0BBBBBBBBB0000F",
    "F0BB00000BBBBB0F",
    "F0BBBBBBBBBBBB0F",
    "F0BB0000000BBB0F",
    "F0BBBBBBBBBBBB0F",
    "F0BB000000BBBB0F",
    "F0BBBBBBBBBBBB0F",
    "F0BB0000000BBB0F",
    "F0BBBBBBBBBBBB0F",
    "F0BBBBBBBBBBBB0F",
    "F00000000000000F",
    "FFFFFFFFFFFFFFFF",
]

# The logo: the letter Q on a blue plate, an arrow, and a page.
LOGO = [
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "F4444444444444FFFFFFFFFFFFFFFFFF0000000000FFFFFF",
    "F4CCCCCCCCCCC4FFFFFFFFFFFFFFFFFF0FFFFFFF00FFFFFF",
    "F4CCCFFFFFCCC4FFFFFFFFFFFFFFFFFF0F00000F070FFFFF",
    "F4CCFFCCCFFCC4FFFFFFFFFFFFFFFFFF0FFFFFFF0000FFFF",
    "F4CFFCCCCCFFC4FFFFFFFFF0FFFFFFFF0F000000FFF0FFFF",
    "F4CFFCCCCCFFC4FFFFFFFFF00FFFFFFF0FFFFFFFFFF0FFFF",
    "F4CFFCCCCCFFC4FFF000000000FFFFFF0F0000000FF0FFFF",
    "F4CFFCCFCCFFC4FFF0000000000FFFFF0FFFFFFFFFF0FFFF",
    "F4CFFCCFFCFFC4FFF000000000FFFFFF0F00000FFFF0FFFF",
    "F4CCFFCCFFFCC4FFFFFFFFF00FFFFFFF0FFFFFFFFFF0FFFF",
    "F4CCCFFFFFFFC4FFFFFFFFF0FFFFFFFF0F0000000FF0FFFF",
    "F4CCCCCCCCCFF4FFFFFFFFFFFFFFFFFF0FFFFFFFFFF0FFFF",
    "F4CCCCCCCCCCC4FFFFFFFFFFFFFFFFFF0FFFFFFFFFF0FFFF",
    "F4444444444444FFFFFFFFFFFFFFFFFF000000000000FFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
]

if __name__ == "__main__":
    write_bmp("note.BMP", NOTE)
    write_bmp("logo.BMP", LOGO)
