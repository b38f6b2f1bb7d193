# Finds a noise picture in a screenshot and checks that it is there pixel
# for pixel (within the few levels two JPEG decoders differ by), not enlarged
# from fewer pixels:  device_pixels.py SCREENSHOT PICTURE
import sys

from PIL import Image, ImageChops, ImageFilter, ImageStat

shot = Image.open(sys.argv[1]).convert("RGB")
picture = Image.open(sys.argv[2]).convert("RGB")

# Where most pixels differ from their right-hand neighbour: the noise.
edges = ImageChops.difference(shot, ImageChops.offset(shot, 1, 0)).convert("L").point(lambda v: 255 if v > 8 else 0)
dense = edges.filter(ImageFilter.BoxBlur(8)).point(lambda v: 255 if v > 190 else 0)
# Only rows and columns dense over most of the picture's size count, so that
# a pointer or a textured desktop elsewhere on the screen is not taken for it.
rows = list(dense.resize((1, dense.height), Image.BOX).getdata())
dense_rows = [y for y, mean in enumerate(rows) if mean * dense.width / 255 > picture.width * 0.8]
if not dense_rows:
    print("FAIL: no noise in the screenshot")
    sys.exit(1)
band = dense.crop((0, dense_rows[0], dense.width, dense_rows[-1] + 1))
columns = list(band.resize((band.width, 1), Image.BOX).getdata())
dense_columns = [x for x, mean in enumerate(columns) if mean * band.height / 255 > picture.height * 0.8]
if not dense_columns:
    print("FAIL: no noise in the screenshot")
    sys.exit(1)
box = (dense_columns[0], dense_rows[0])


def mean_difference(left, top):
    crop = shot.crop((left, top, left + picture.width, top + picture.height))
    return sum(ImageStat.Stat(ImageChops.difference(crop, picture)).mean) / 3


best = min((mean_difference(box[0] + dx, box[1] + dy), box[0] + dx, box[1] + dy)
           for dx in range(-8, 9) for dy in range(-8, 9))
print("noise found at %d, %d: mean difference %.2f" % (best[1], best[2], best[0]))
# Drawn from a quarter of the pixels, noise differs from itself by about 40 levels on average.
sys.exit(0 if best[0] < 3 else 1)
