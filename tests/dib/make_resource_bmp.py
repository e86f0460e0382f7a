#!/usr/bin/env python3
"""Writes the bitmap resource of the DIB tests: a 3 x 2 24-bit BMP, bottom-up, whose top row is
red, green, blue and whose bottom row is white, grey, black."""
import struct
import sys

rows = [bytes([255, 255, 255, 128, 128, 128, 0, 0, 0]) + b'\0\0\0',  # stored first: the bottom row
        bytes([0, 0, 255, 0, 255, 0, 255, 0, 0]) + b'\0\0\0']
pixels = b''.join(rows)
header = struct.pack('<IiiHHIIiiII', 40, 3, 2, 1, 24, 0, len(pixels), 0, 0, 0, 0)
with open(sys.argv[1], 'wb') as f:
    f.write(struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54) + header + pixels)
