#!/usr/bin/env python3
"""Draws the uninstaller's icon (a blue disc with a white cross) as a .ico file
with 16, 32 and 48 pixel images in 32-bit colour."""
import struct
import sys


def pixel(size, x, y):
    c = (size - 1) / 2.0
    dx, dy = x - c, y - c
    r = size / 2.0 - 0.5
    if dx * dx + dy * dy > r * r:
        return (0, 0, 0, 0)
    # Cross: two diagonal bars across the middle of the disc.
    half = max(1.0, size / 10.0)
    inner = r * 0.55
    on_bar = abs(dx - dy) <= half * 1.42 or abs(dx + dy) <= half * 1.42
    if on_bar and abs(dx) <= inner and abs(dy) <= inner:
        return (255, 255, 255, 255)
    shade = int(160 + 60 * (1 - (dy + c) / size))
    return (shade, 90, 20, 255)  # BGRA: a blue disc


def image(size):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up rows
        rows.append(b''.join(bytes(pixel(size, x, y)) for x in range(size)))
    mask_row = ((size + 31) // 32) * 4
    mask = b'\0' * (mask_row * size)  # alpha carries the transparency
    return header + b''.join(rows) + mask


def main(path):
    sizes = [16, 32, 48]
    images = [image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))


if __name__ == '__main__':
    main(sys.argv[1])
