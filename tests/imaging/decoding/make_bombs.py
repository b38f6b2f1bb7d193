#!/usr/bin/env python3
"""Writes small files that cost a decoder far more than their picture's size
warrants, each from the format's documented bytes or by the Debian tools,
into the folder given: the names say what each one is."""
import os
import struct
import subprocess
import sys
import zlib

out = sys.argv[1]


def path(name):
    return os.path.join(out, name)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)


# A 1 x 1 PNG behind a hundred compressed text chunks of 8 MB each.
with open(path("text-chunks.png"), "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n")
    f.write(png_chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)))
    text = zlib.compress(b"\0" * (8 << 20), 9)
    for i in range(100):
        f.write(png_chunk(b"zTXt", b"Comment%d\0\0" % i + text))
    f.write(png_chunk(b"IDAT", zlib.compress(b"\0\0\0\0")))
    f.write(png_chunk(b"IEND", b""))

# Tens of thousands of 1 x 1 frames in one plain-text bitmap.
with open(path("frames.pbm"), "wb") as f:
    f.write(b"P1\n# frames\n1 1\n0\n" * 40000)

# A metafile of 62,000 pens, none ever deleted.
records = b"".join(struct.pack("<IHHhhI", 8, 0x02FA, 0, 1, 0, 0x00FF00FF) for _ in range(62000))
records += struct.pack("<IH", 3, 0)
size_words = (18 + len(records)) // 2
with open(path("objects.wmf"), "wb") as f:
    f.write(struct.pack("<HHHIHIH", 1, 9, 0x0300, size_words, 62000, 8, 0))
    f.write(records)


def tool(*command):
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# Valid photos of 24 megapixels, which must open within their budget: the
# ZSoft and Photoshop files ImageMagick writes.
tool("convert", "-size", "6000x4000", "gradient:red-blue", "-depth", "8", path("large.pcx"))
tool("convert", "-size", "6000x4000", "gradient:red-blue", "-depth", "8", path("large.psd"))
