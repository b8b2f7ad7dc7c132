#!/usr/bin/python3
"""Writes the picture fixtures of the image tests: 63 x 63 crops of
scikit-image's sample pictures as GIFs whose palette index is the grey level,
and prints what scikit-image, scipy.ndimage and numpy answer on the same
pixels, the figures the tests hold. Run from anywhere; needs Debian's
python3-skimage (scikit-image 0.19), python3-scipy and python3-pil.

63 x 63 = 3969 pixels, an odd count: the median is one pixel's level."""

import os

import numpy as np
from PIL import Image
from scipy import ndimage as ndi
from skimage import color, data, filters, morphology, util

HERE = os.path.dirname(os.path.abspath(__file__))

CROPS = {
    "camera": data.camera()[200:263, 180:243],
    "coins": data.coins()[40:103, 0:63],
    "moon": data.moon()[300:363, 200:263],
    "text": data.text()[0:63, 385:448],
    "astronaut": util.img_as_ubyte(color.rgb2gray(data.astronaut()))[100:163, 150:213],
}
# The whole picture's Otsu level, which the binary fixtures are cut at: the
# objects are the levels below it (imthreshold's objects).
FULL_OTSU = {"coins": 107, "text": 109}

EIGHT = np.ones((3, 3), dtype=bool)
FOUR = ndi.generate_binary_structure(2, 1)


def write_gif(name, pixels):
    path = os.path.join(HERE, name + ".gif")
    Image.fromarray(pixels, "L").save(path, optimize=False)
    back = np.array(Image.open(path))
    assert (back == pixels).all(), name


def row_counts(mask):
    return [int(v) for v in mask.sum(axis=1)]


def thresholds():
    print("# name: otsu, isodata, floor(mean), median")
    for name, a in CROPS.items():
        write_gif(name, a)
        print('{"%s", %d, %d, %d, %d},' % (name, filters.threshold_otsu(a), filters.threshold_isodata(a),
                                           int(np.floor(a.mean())), int(np.median(a))))
    stack = np.concatenate([CROPS["camera"].ravel(), CROPS["moon"].ravel()])
    print("# camera and moon as one volume: otsu %d, isodata %d" % (filters.threshold_otsu(stack),
                                                                    filters.threshold_isodata(stack)))


def skeletons():
    for name in ("text", "coins"):
        objects = CROPS[name] < FULL_OTSU[name]
        _, count = ndi.label(objects, EIGHT)
        _, thin_count = ndi.label(morphology.thin(objects), EIGHT)
        print("# %s below %d: %d objects, thin keeps %d" % (name, FULL_OTSU[name], count, thin_count))


def fills():
    coins = CROPS["coins"] >= FULL_OTSU["coins"]
    print("# coins at or above 107, holes filled (binary_fill_holes), objects per row:")
    print(row_counts(ndi.binary_fill_holes(coins)))
    labels8, _ = ndi.label(coins, EIGHT)
    labels4, _ = ndi.label(coins, FOUR)
    seed = (30, 40)  # row, column
    print("# the component of pixel (x 40, y 30), 8- and 4-connected, objects per row:")
    print(row_counts(labels8 == labels8[seed]))
    print(row_counts(labels4 == labels4[seed]))


def filters_at_edges():
    a = CROPS["camera"].astype(np.int64)
    median = ndi.median_filter(a, size=5, mode="mirror")
    sums = ndi.correlate(a, np.ones((3, 3), dtype=np.int64), mode="mirror")
    mean = (2 * sums + 9) // 18  # the 3 x 3 mean rounded half up, in integers
    for what, out in (("median 5 x 5", median), ("mean 3 x 3", mean)):
        print("# camera, %s, mirrored without the edge pixel: row sums, column sums" % what)
        print([int(v) for v in out.sum(axis=1)])
        print([int(v) for v in out.sum(axis=0)])


thresholds()
skeletons()
fills()
filters_at_edges()
