"""Writes the seed pictures of the bitmap-loader fuzz target into a folder: small BMPs of
every kind the loader reads (1, 4, 8, 24 and 32 bits per pixel, bottom-up and top-down,
the OS/2 core header, bit fields, a short palette) and a PNG.

Run by /usr/bin/python3 at build time:  bitmap_seeds.py FOLDER
"""

import os
import struct
import sys
import zlib


def bmp(width, height, bpp, palette=None, core=False, top_down=False, bitfields=False):
    row = ((width * bpp + 31) // 32) * 4
    pixels = bytes((x * 37 + y * 11) & 0xFF for y in range(height) for x in range(row))
    if palette is None and bpp <= 8:
        palette = [(k * 3 & 0xFF, k * 5 & 0xFF, k * 7 & 0xFF) for k in range(1 << bpp)]
    palette = palette or []
    if core:
        info = struct.pack('<IHHHH', 12, width, height, 1, bpp)
        table = b''.join(struct.pack('<BBB', b, g, r) for r, g, b in palette)
    else:
        info = struct.pack('<IiiHHIIiiII', 40, width, -height if top_down else height, 1, bpp,
                           3 if bitfields else 0, len(pixels), 2835, 2835, len(palette), 0)
        table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
        if bitfields:
            table = struct.pack('<III', 0xFF0000, 0xFF00, 0xFF) + table
    offset = 14 + len(info) + len(table)
    head = b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset)
    return head + info + table + pixels


def png(width, height):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    raw = b''.join(b'\0' + bytes((x * 40 + y * 9) & 0xFF for x in range(width * 4)) for y in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    seeds = {
        '1bit.bmp': bmp(13, 5, 1),
        '4bit.bmp': bmp(7, 3, 4),
        '8bit-short-palette.bmp': bmp(5, 4, 8, palette=[(255, 0, 0), (0, 255, 0), (0, 0, 255)]),
        '24bit.bmp': bmp(6, 5, 24),
        '24bit-top-down.bmp': bmp(3, 7, 24, top_down=True),
        '32bit-bitfields.bmp': bmp(4, 4, 32, bitfields=True),
        '8bit-core.bmp': bmp(9, 2, 8, core=True),
        'rgba.png': png(5, 3),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main(sys.argv[1])
