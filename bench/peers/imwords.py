#!/usr/bin/python3
"""The toolbox's image words on a 3000 x 3000 grey picture (scikit-image's
camera, tiled and cut to size), each against its peer on the same pixels:
imfindthreshold -m otsu, iterative, mean and median against threshold_otsu,
threshold_isodata, numpy's mean and median; imthreshold against numpy's
comparison; imdilate and imerode with a 3 x 3 square against
scipy.ndimage's binary_dilation and binary_erosion; imfilter's median and
mean of 3 x 3 against scipy.ndimage's median_filter and a 3 x 3 sum, both
read mirrored without the edge pixel (mode "mirror"); imskeleton against
scikit-image's thin (not the same thinning: the objects they keep are
compared, not the pixels)."""

import peerbench

run = peerbench.start("image words 3000 x 3000 (thresholds, morphology, filters, skeleton)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
ndimage = peerbench.peer("python3-scipy", "scipy.ndimage")
skimage_data = peerbench.peer("python3-skimage", "skimage.data")
skimage_filters = peerbench.peer("python3-skimage", "skimage.filters")
skimage_morphology = peerbench.peer("python3-skimage", "skimage.morphology")
if skimage_data is None:
    raise SystemExit("scikit-image's camera is the input; nothing run")

side = 600 if run.quick else 3000
camera = skimage_data.camera()
reps = -(-side // camera.shape[0])
picture = np.tile(camera, (reps, reps))[:side, :side]
ril = peerbench.Engine(run)


def enter_grey(name, levels):
    """An 8-bit im image of the levels: a float of (2 v + 1) 2^23 converts to
    the scaled value of level v."""
    ril.load_matrix("m", ((2 * levels.astype(np.float64) + 1) * 2.0 ** 23).astype(np.float32))
    ril.drop("f", name)
    ril.setup("matrix2im -src m -dest f")
    ril.setup("imconvert -src f -dest %s -t 2 -d 8" % name)
    for line in ("rm -r f", "rm -r m"):
        ril.inputs.append(("line", line, None))
        ril.run(line)


def read_levels(name):
    """An 8-bit image's levels (its scaled values' top 8 bits)."""
    ril.drop("rl")
    ril.run("im2matrix -src %s -dest rl" % name)
    return (ril.matrix("rl").astype(np.float64) // 2 ** 24).astype(np.int64)


def read_objects(name):
    ril.drop("rl")
    ril.run("im2matrix -src %s -dest rl" % name)
    return ril.matrix("rl") < 1.0


def level_of(field):
    return int(ril.vector(field)[0]) >> 16


enter_grey("pic", picture)
threshold = 102 << 16 | 0x7fff
ril.setup("imthreshold -src pic -dest mask -value %d" % threshold)
ril.setup("imcreate -n blank3 -t 1 -d 1 -w 3 -h 3")
ril.setup("imcomplement -A blank3 -dest box3")
objects = picture < 102
rilrun = peerbench.Rilrun(run, ril)


def compare(label, ours, theirs, medians, ours_side, theirs_side):
    same = bool(np.array_equal(ours, theirs))
    peerbench.ratio(label, medians, ours_side, theirs_side, "identical: %s" % same, same)


print("thresholds:")
methods = (
    ("otsu", lambda: skimage_filters.threshold_otsu(picture)),
    ("iterative", lambda: skimage_filters.threshold_isodata(picture)),
    ("mean", lambda: int(np.floor(picture.mean()))),
    ("median", lambda: int(np.median(picture))),
)
for method, peer_call in methods:
    line = "imfindthreshold -src pic -m %s -fout t_%s" % (method, method)
    medians = peerbench.side_by_side(run, {
        "RIL imfindthreshold": ril.word(line, ["t_" + method]),
        "RIL imfindthreshold (rilrun)": rilrun.word(line, ["t_" + method]),
        "peer": peer_call,
    })
    ours, theirs = level_of("t_" + method), int(medians["peer"][1])
    peerbench.ratio("imfindthreshold -m %s %d" % (method, side), medians, "RIL imfindthreshold", "peer",
                    "level %d, peer %d" % (ours, theirs), ours == theirs)

line = "imthreshold -src pic -dest cut -value %d" % threshold
medians = peerbench.side_by_side(run, {
    "RIL imthreshold": ril.word(line, ["cut"]),
    "RIL imthreshold (rilrun)": rilrun.word(line, ["cut"]),
    "numpy picture < 102": lambda: picture < 102,
})
compare("imthreshold %d" % side, read_objects("cut"), medians["numpy picture < 102"][1], medians,
        "RIL imthreshold", "numpy picture < 102")

if ndimage:
    print("morphology:")
    box = np.ones((3, 3), dtype=bool)
    for word, peer_name, peer_call in (
            ("imdilate", "scipy binary_dilation", lambda: ndimage.binary_dilation(objects, box)),
            # The engine reads beyond the edges mirrored; scipy's border_value 1
            # keeps the edge rows as a mirrored all-object read does there.
            ("imerode", "scipy binary_erosion", lambda: ndimage.binary_erosion(objects, box, border_value=1))):
        line = "%s -A mask -B box3 -dest out_%s -x 1 -y 1" % (word, word)
        medians = peerbench.side_by_side(run, {
            "RIL " + word: ril.word(line, ["out_" + word]),
            "RIL %s (rilrun)" % word: rilrun.word(line, ["out_" + word]),
            peer_name: peer_call,
        })
        ours = read_objects("out_" + word)
        theirs = medians[peer_name][1]
        # The image's edge rows and columns read mirrored pixels: compare inside.
        compare("%s %d" % (word, side), ours[1:-1, 1:-1], theirs[1:-1, 1:-1], medians, "RIL " + word, peer_name)

    print("filters:")
    wide = picture.astype(np.int64)
    for option, peer_name, peer_call in (
            ("-o 1", "scipy median_filter", lambda: ndimage.median_filter(picture, size=3, mode="mirror")),
            ("-o 0", "scipy 3 x 3 sum", lambda: (2 * ndimage.correlate(wide, np.ones((3, 3), dtype=np.int64),
                                                                        mode="mirror") + 9) // 18)):
        line = "imfilter -src pic -dest filtered %s -s 1" % option
        medians = peerbench.side_by_side(run, {
            "RIL imfilter": ril.word(line, ["filtered"]),
            "RIL imfilter (rilrun)": rilrun.word(line, ["filtered"]),
            peer_name: peer_call,
        })
        compare("imfilter %s %d" % (option, side), read_levels("filtered"), medians[peer_name][1], medians,
                "RIL imfilter", peer_name)

if skimage_morphology and ndimage:
    print("skeleton:")
    line = "imskeleton -A mask -dest lines"
    medians = peerbench.side_by_side(run, {
        "RIL imskeleton": ril.word(line, ["lines"]),
        "RIL imskeleton (rilrun)": rilrun.word(line, ["lines"]),
        "skimage thin": lambda: skimage_morphology.thin(objects),
    }, repeats=min(run.repeats, 3), warmup=min(run.warmup, 1))
    eight = np.ones((3, 3), dtype=bool)
    _, count = ndimage.label(objects, eight)
    _, ours = ndimage.label(read_objects("lines"), eight)
    _, theirs = ndimage.label(medians["skimage thin"][1], eight)
    peerbench.ratio("imskeleton %d" % side, medians, "RIL imskeleton", "skimage thin",
                    "objects %d, kept: RIL %d, peer %d" % (count, ours, theirs), ours == theirs == count)
rilrun.close()
