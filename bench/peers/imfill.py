#!/usr/bin/python3
"""Region filling and component extraction of 3000 x 3000 binary images:
`imregionfill` filling the inside of a one-pixel square outline from a seed
in it, against scikit-image's flood_fill of the same seed (4-connected) and
scipy.ndimage.binary_fill_holes (the outline and its inside), and
`imconnected` taking the component of one seed from a mask of blobs and
noise, against scipy.ndimage.label with the selection of the seed's label
and scikit-image's flood_fill (8-connected, the element a 3 x 3 square).
Each side is timed from its inputs in memory to its result; the engine's
result is read back and compared pixel for pixel."""

import peerbench

run = peerbench.start("region filling and components 3000 x 3000 (imregionfill, imconnected)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
ndimage = peerbench.peer("python3-scipy", "scipy.ndimage")
segmentation = peerbench.peer("python3-skimage", "skimage.segmentation")

side = 300 if run.quick else 3000
ril = peerbench.Engine(run)


def enter_binary(name, objects):
    """The binary im image of a boolean array: an object pixel has its top bit
    clear. A float image of 0 and 2^31 converts to exactly that."""
    ril.load_matrix("m", np.where(objects, 0.0, 2147483648.0).astype(np.float32))
    ril.drop("f", name)
    ril.setup("matrix2im -src m -dest f")
    ril.setup("imconvert -src f -dest %s -t 1 -d 1" % name)
    ril.inputs.append(("line", "rm -r f", None))
    ril.inputs.append(("line", "rm -r m", None))
    ril.run("rm -r f")
    ril.run("rm -r m")


def read_binary(name):
    """The objects of a binary im image as a boolean array."""
    ril.drop("rb")
    ril.run("im2matrix -src %s -dest rb" % name)
    return ril.matrix("rb") < 1.0


def one(rows):
    image = np.zeros((3, 3), dtype=bool)
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            image[y, x] = c == "#"
    return image


enter_binary("cross", one([".#.", "###", ".#."]))
enter_binary("box3", one(["###", "###", "###"]))

# A one-pixel square outline 10 pixels inside the border, a seed inside it.
outline = np.zeros((side, side), dtype=bool)
a, b = 10, side - 11
outline[a, a:b + 1] = outline[b, a:b + 1] = outline[a:b + 1, a] = outline[a:b + 1, b] = True
seed = np.zeros_like(outline)
seed[side // 2, side // 2] = True
enter_binary("outline", outline)
enter_binary("seed", seed)

# Blobs and noise: about 60 % objects, one component holding most of them.
rng = np.random.default_rng(3)
mask = rng.random((side, side)) < 0.6
mask[side // 2, side // 2] = True
enter_binary("mask", mask)

rilrun = peerbench.Rilrun(run, ril)
fill = "imregionfill -A outline -S seed -B cross -dest inside -x 1 -y 1"
connected = "imconnected -A mask -S seed -B box3 -dest part -x 1 -y 1"
centre = (side // 2, side // 2)


def flood_inside():
    return segmentation.flood_fill(outline.astype(np.uint8), centre, 2, connectivity=1) == 2


def fill_holes():
    return ndimage.binary_fill_holes(outline) & ~outline


def label_and_select():
    labels, _ = ndimage.label(mask, structure=np.ones((3, 3), dtype=bool))
    return labels == labels[centre]


def flood_part():
    return segmentation.flood_fill(mask.astype(np.uint8), centre, 2, connectivity=2) == 2


print("filling a square outline:")
medians = peerbench.side_by_side(run, {
    "RIL imregionfill": ril.word(fill, ["inside"]),
    "RIL imregionfill (rilrun)": rilrun.word(fill, ["inside"]),
    "skimage flood_fill": flood_inside if segmentation else None,
    "scipy binary_fill_holes": fill_holes if ndimage else None,
})
inside = read_binary("inside")
for peer_side in ("skimage flood_fill", "scipy binary_fill_holes"):
    if peer_side in medians:
        same = bool(np.array_equal(inside, medians[peer_side][1]))
        peerbench.ratio("imregionfill %d" % side, medians, "RIL imregionfill", peer_side,
                        "%d pixels filled, identical: %s" % (int(inside.sum()), same), same)

print("the component of one seed:")
medians = peerbench.side_by_side(run, {
    "RIL imconnected": ril.word(connected, ["part"]),
    "RIL imconnected (rilrun)": rilrun.word(connected, ["part"]),
    "scipy label and select": label_and_select if ndimage else None,
    "skimage flood_fill": flood_part if segmentation else None,
})
rilrun.close()
part = read_binary("part")
for peer_side in ("scipy label and select", "skimage flood_fill"):
    if peer_side in medians:
        same = bool(np.array_equal(part, medians[peer_side][1]))
        peerbench.ratio("imconnected %d" % side, medians, "RIL imconnected", peer_side,
                        "%d pixels in the component, identical: %s" % (int(part.sum()), same), same)
