"""Counts the copies on a printed page of the N-up report.

grid_copies.py PAGE DPI N

PAGE is an A4 page rendered at DPI. The twelve squares of the grid lie
57.415 mm wide, 3 across and 4 down, from 15.292 mm left and 22.700 mm top,
60.854 mm and 63.500 mm apart. The middle of each of squares 1 to N must be
covered by the picture (not white), the middle of the others must be white,
and so must the paper outside the squares.
"""
import sys

from PIL import Image


def coloured(pixel):
    return min(pixel) < 200


def main(argv):
    page = Image.open(argv[1]).convert("RGB")
    dpi, count = int(argv[2]), int(argv[3])
    px = lambda mm: int(round(mm / 25.4 * dpi))
    pixels = page.load()
    problems = []
    for slot in range(12):
        row, column = divmod(slot, 3)
        left, top = 15.292 + 60.854 * column, 22.700 + 63.5 * row
        middle = (px(left + 57.415 / 2), px(top + 57.415 / 2))
        # A small block around the middle: the picture covers it all or none.
        block = [pixels[middle[0] + dx, middle[1] + dy] for dx in range(-3, 4) for dy in range(-3, 4)]
        covered = sum(map(coloured, block))
        if slot < count and covered != len(block):
            problems.append(f"square {slot + 1} is not covered")
        if slot >= count and covered:
            problems.append(f"square {slot + 1} is not blank")
    # Between the columns and below the grid the paper stays white.
    for x_mm, y_mm in ((74.0, 50.0), (135.0, 120.0), (105.0, 285.0), (5.0, 150.0)):
        if coloured(pixels[px(x_mm), px(y_mm)]):
            problems.append(f"ink at {x_mm} x {y_mm} mm")
    if problems:
        sys.exit("; ".join(problems))


if __name__ == "__main__":
    main(sys.argv)
