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


# Debian's ImageMagick, whatever else the PATH holds.
convert = "/usr/bin/convert"


# A tiled TIFF whose 16,384 tiles of 16 x 16 all point at one small
# progressive JPEG of 99 scans (cjpeg's most), most of them refining nothing.
with open(path("tile.pgm"), "wb") as f:
    f.write(b"P5 16 16 255\n" + bytes(range(0, 256)))
with open(path("scans.txt"), "w") as f:
    f.write("0: 0 0 0 0;\n")
    for k in range(1, 50):
        f.write("0: %d %d 0 1;\n0: %d %d 1 0;\n" % (k, k, k, k))
tool("cjpeg", "-grayscale", "-scans", path("scans.txt"), "-outfile", path("tile.jpg"), path("tile.pgm"))
with open(path("tile.jpg"), "rb") as f:
    tile = f.read()
side, tile_side = 2048, 16
count = (side // tile_side) ** 2
entries = [(256, 4, 1, side), (257, 4, 1, side), (258, 3, 1, 8), (259, 3, 1, 7), (262, 3, 1, 1),
           (277, 3, 1, 1), (284, 3, 1, 1), (322, 3, 1, tile_side), (323, 3, 1, tile_side)]
ifd_at = 8
ifd_size = 2 + 12 * (len(entries) + 2) + 4
offsets_at = ifd_at + ifd_size
counts_at = offsets_at + 4 * count
tile_at = counts_at + 4 * count
entries += [(324, 4, count, offsets_at), (325, 4, count, counts_at)]
with open(path("tiles.tif"), "wb") as f:
    f.write(b"II*\0" + struct.pack("<I", ifd_at))
    f.write(struct.pack("<H", len(entries)))
    for tag, kind, n, value in entries:
        f.write(struct.pack("<HHII", tag, kind, n, value) if kind == 4 or n > 1
                else struct.pack("<HHIHH", tag, kind, n, value, 0))
    f.write(struct.pack("<I", 0))
    f.write(struct.pack("<I", tile_at) * count)
    f.write(struct.pack("<I", len(tile)) * count)
    f.write(tile)


def boxes(data, start, end):
    """(type, start of the box, start of its content, end) of each box in data[start:end]."""
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        head = 8
        if size == 1:
            size, head = struct.unpack(">Q", data[at + 8:at + 16])[0], 16
        elif size == 0:
            size = end - at
        yield kind, at, at + head, at + size
        at += size


def same_extent_for_every_tile(data):
    """Points every item of the iloc box at the extent of the first tile
    (item 1 being the grid): one coded tile stands for all of them."""
    data = bytearray(data)
    meta = next(b for b in boxes(data, 0, len(data)) if b[0] == b"meta")
    iloc = next(b for b in boxes(data, meta[2] + 4, meta[3]) if b[0] == b"iloc")
    at = iloc[2]
    version = data[at]
    sizes = data[at + 4] << 8 | data[at + 5]
    offset_size, length_size, base_size = sizes >> 12, (sizes >> 8) & 15, (sizes >> 4) & 15
    index_size = sizes & 15 if version in (1, 2) else 0
    at += 6
    id_size = 4 if version == 2 else 2
    items = int.from_bytes(data[at:at + id_size], "big")
    at += id_size
    first = None
    for _ in range(items):
        item = int.from_bytes(data[at:at + id_size], "big")
        at += id_size + (2 if version in (1, 2) else 0) + 2 + base_size
        extents = int.from_bytes(data[at:at + 2], "big")
        at += 2
        for _ in range(extents):
            at += index_size
            field = data[at:at + offset_size + length_size]
            if item != 1:
                if first is None:
                    first = bytes(field)
                data[at:at + offset_size + length_size] = first
            at += offset_size + length_size
    return bytes(data)


# An AVIF grid of 4,096 tiles of 64 x 64, every one the same coded tile.
tool(convert, "-size", "4096x4096", "xc:gray50", path("grid.png"))
tool("avifenc", "-s", "10", "-g", "64x64", path("grid.png"), path("grid-source.avif"))
if os.path.exists(path("grid-source.avif")):
    with open(path("grid-source.avif"), "rb") as f:
        shared = same_extent_for_every_tile(f.read())
    with open(path("grid.avif"), "wb") as f:
        f.write(shared)


# A JPEG XL of 101 frames, the first hundred of no duration: all of them
# decoded before the first one is shown. Made by cjxl from an animated PNG.
side = 1024
frames = 101
apng = [b"\x89PNG\r\n\x1a\n", png_chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)),
        png_chunk(b"acTL", struct.pack(">II", frames, 0))]
sequence = 0
for frame in range(frames):
    delay = 0 if frame < frames - 1 else 100
    apng.append(png_chunk(b"fcTL", struct.pack(">IIIIIHHBB", sequence, side, side, 0, 0, delay, 100, 0, 0)))
    sequence += 1
    raw = (b"\0" + bytes((frame * 2, 255 - frame * 2, 128)) * side) * side
    coded = zlib.compress(raw, 1)
    if frame == 0:
        apng.append(png_chunk(b"IDAT", coded))
    else:
        apng.append(png_chunk(b"fdAT", struct.pack(">I", sequence) + coded))
        sequence += 1
apng.append(png_chunk(b"IEND", b""))
with open(path("frames.png"), "wb") as f:
    f.write(b"".join(apng))
tool("cjxl", "-e", "1", "-d", "1", path("frames.png"), path("frames.jxl"))


# Valid photos of 24 megapixels, which must open within their budget: the
# ZSoft and Photoshop files ImageMagick writes.
tool(convert, "-size", "6000x4000", "gradient:red-blue", "-depth", "8", path("large.pcx"))
tool(convert, "-size", "6000x4000", "gradient:red-blue", "-depth", "8", path("large.psd"))
# With alpha: a JPEG XL, and an AVIF of 12 bits per sample.
tool(convert, "-size", "6000x4000", "gradient:red-blue", "(", "-size", "6000x4000", "gradient:white-black", ")",
     "-alpha", "off", "-compose", "copy_opacity", "-composite", "-depth", "16", path("large-alpha.png"))
tool("cjxl", "-e", "1", "-d", "1", path("large-alpha.png"), path("large-alpha.jxl"))
tool("avifenc", "-s", "10", "-d", "12", path("large-alpha.png"), path("large-alpha.avif"))
