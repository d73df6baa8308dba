#!/usr/bin/env python3
"""Writes the seed bitmaps of the load_dib fuzz harness into corpus/load_dib/.

Small, valid images of every kind the loader reads: 1-, 4-, 8- and 24-bit,
with and without a file header, a 12-byte core header, a 108-byte header,
a gap between the colour table and the pixels, and a top-down image.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "load_dib")


def stride(width, bits):
    return ((width * bits + 31) // 32) * 4


def pixels(width, height, bits):
    row = stride(width, bits)
    return bytes((x * 7 + y * 13) & 0xFF for y in range(height) for x in range(row))


def info_header(width, height, bits, size=40, colours_used=0, image_size=0):
    header = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, 0, image_size, 2835, 2835,
                         colours_used, 0)
    return header + bytes(size - 40)


def quads(count):
    return b"".join(struct.pack("<BBBB", i * 3 & 255, i * 5 & 255, i * 11 & 255, 0) for i in range(count))


def triples(count):
    return b"".join(struct.pack("<BBB", i * 3 & 255, i * 5 & 255, i * 11 & 255) for i in range(count))


def with_file_header(dib, pixel_offset):
    return struct.pack("<HIHHI", 0x4D42, 14 + len(dib), 0, 0, pixel_offset) + dib


def standard(width, height, bits, gap=0, header_size=40, top_down=False):
    count = 1 << bits if bits <= 8 else 0
    head = info_header(width, -height if top_down else height, bits, header_size)
    table = quads(count)
    body = head + table + bytes(gap) + pixels(width, height, bits)
    return with_file_header(body, 14 + len(head) + len(table) + gap)


def core(width, height, bits):
    count = 1 << bits if bits <= 8 else 0
    head = struct.pack("<IHHHH", 12, width, height, 1, bits)
    return with_file_header(head + triples(count) + pixels(width, height, bits), 14 + 12 + 3 * count)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "bits1.bmp": standard(9, 4, 1),
        "bits4.bmp": standard(5, 3, 4),
        "bits8.bmp": standard(7, 5, 8),
        "bits8_gap.bmp": standard(6, 6, 8, gap=20),
        "bits24.bmp": standard(3, 2, 24),
        "core8.bmp": core(5, 4, 8),
        "core24.bmp": core(2, 3, 24),
        "v4_header.bmp": standard(4, 4, 8, header_size=108),
        "top_down.bmp": standard(6, 3, 8, top_down=True),
        "no_file_header.dib": info_header(4, 3, 8, colours_used=16) + quads(16) + pixels(4, 3, 8),
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
