"""Whether a screenshot shows a window drawn.

drawn_like.py SHOT REFERENCE

Fails when one colour covers nine tenths of SHOT or more (a window left
unpainted is all black), or when more than one pixel in fifty differs from
REFERENCE, a screenshot of the same window drawn and idle.
"""
import sys

from PIL import Image, ImageChops


def main(argv):
    shot = Image.open(argv[1]).convert("RGB")
    reference = Image.open(argv[2]).convert("RGB")
    pixels = shot.width * shot.height
    commonest = max(count for count, _ in shot.getcolors(pixels))
    if commonest >= 0.9 * pixels:
        print(f"{argv[1]}: one colour covers {commonest} of {pixels} pixels")
        return 1
    if shot.size != reference.size:
        print(f"{argv[1]} is {shot.size}, the reference {reference.size}")
        return 1
    difference = ImageChops.difference(shot, reference).convert("L").point(lambda v: 255 if v > 24 else 0)
    differing = difference.histogram()[255]
    if differing > pixels / 50:
        print(f"{argv[1]}: {differing} of {pixels} pixels differ from {argv[2]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
