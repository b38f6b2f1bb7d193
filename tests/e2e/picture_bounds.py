"""Where a picture lies in a screenshot.

picture_bounds.py SHOT X Y W H BACKGROUND [EX EY EW EH]

Finds the pixels of SHOT inside the pane X, Y, W, H (grown by 3 pixels, so
that a picture spilling out is seen) that differ from the BACKGROUND colour
(#RRGGBB), prints their bounding box as "x y w h", and fails when there are
none, when they leave the pane, or when they are not the expected rectangle
EX, EY, EW, EH (within one pixel). PICTURE_GROW=0 looks inside the pane only.
"""
import os
import sys

from PIL import Image


def main(argv):
    shot, x, y, w, h, background = argv[1], *map(int, argv[2:6]), argv[6]
    expected = list(map(int, argv[7:11])) if len(argv) > 7 else None
    bg = tuple(int(background.lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))
    image = Image.open(shot).convert("RGB")
    grow = int(os.environ.get("PICTURE_GROW", "3"))
    left, top = max(0, x - grow), max(0, y - grow)
    right, bottom = min(image.width, x + w + grow), min(image.height, y + h + grow)
    pixels = image.load()
    found = None
    for py in range(top, bottom):
        for px in range(left, right):
            if max(abs(a - b) for a, b in zip(pixels[px, py], bg)) > 40:
                if found is None:
                    found = [px, py, px, py]
                else:
                    found = [min(found[0], px), min(found[1], py), max(found[2], px), max(found[3], py)]
    if found is None:
        sys.exit(f"no picture in the pane {x},{y} {w}x{h} of {shot}")
    box = (found[0], found[1], found[2] - found[0] + 1, found[3] - found[1] + 1)
    print(*box)
    if box[0] < x or box[1] < y or box[0] + box[2] > x + w or box[1] + box[3] > y + h:
        sys.exit(f"the picture {box} leaves the pane {x},{y} {w}x{h}")
    if expected and any(abs(a - b) > 1 for a, b in zip(box, expected)):
        sys.exit(f"the picture lies at {box}, not at {tuple(expected)}")


if __name__ == "__main__":
    main(sys.argv)
