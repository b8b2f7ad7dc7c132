#!/usr/bin/python3
"""Blob labelling of a 2048 x 2048 binary image: `imsegment` from the loaded
image to its outputs (a class of record numbers per blob and the frame of
blob pixels, blob after blob) against scipy.ndimage.label, alone, with each
blob's pixel list (one stable sort of the labels), and with the objects'
slices (find_objects) too: what makes the same outputs. Two images: noise (half
the pixels objects, some 275k blobs) and a few hundred large blobs (squares
of 16 x 16 pixels drawn on a 128 x 128 grid, joined where they touch).
Both sides label 4-connected blobs and number them in the raster order of
their first pixel, so the labels must be identical."""

import peerbench

run = peerbench.start("blob labelling 2048 x 2048 (imsegment)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
ndimage = peerbench.peer("python3-scipy", "scipy.ndimage")

side = 512 if run.quick else 2048
rng = np.random.default_rng(2)
noise = rng.random((side, side)) < 0.5
cells = np.random.default_rng(4).random((128, 128)) < 0.06
squares = np.kron(cells, np.ones((side // 128, side // 128), dtype=bool))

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


def label_only(image):
    return lambda: ndimage.label(image)


def label_slices_pixels(image, with_slices=True):
    """Labels, the objects' slices and the pixel records of every blob, blob
    after blob and in raster order within a blob, with where each blob
    starts: what imsegment writes."""
    def side():
        labels, count = ndimage.label(image)
        slices = ndimage.find_objects(labels) if with_slices else None
        flat = labels.ravel()
        objects = np.flatnonzero(flat)
        order = objects[np.argsort(flat[objects], kind="stable")]
        starts = np.concatenate(([0], np.cumsum(np.bincount(flat[objects], minlength=count + 1)[1:])))
        y, x = np.divmod(order, image.shape[1])
        return labels, count, slices, x, y, starts
    return side


def ril_labels(shape, count):
    """The label image of imsegment's outputs: blob b (class c<b>) as b + 1."""
    labels = np.zeros(shape, dtype=np.int64)
    x, y = ril.vector("pts.x"), ril.vector("pts.y")
    blob = ril.vector("pts.blob")
    labels[y, x] = blob + 1
    classes = len(ril.members("cc")) if count < 5000 else None
    return labels, classes


for what, image in (("noise", noise), ("squares", squares)):
    ril.inputs.clear()
    enter_binary("img", image)
    rilrun = peerbench.Rilrun(run, ril)
    line = "imsegment -src img -cout cc -dout pts -blobindex true"
    medians = peerbench.side_by_side(run, {
        "RIL imsegment": ril.word(line, ["cc", "pts"]),
        "RIL imsegment (rilrun)": rilrun.word(line, ["cc", "pts"]),
        "scipy label": label_only(image) if ndimage else None,
        "scipy label+pixel lists": label_slices_pixels(image, False) if ndimage else None,
        "scipy label+slices+pixel lists": label_slices_pixels(image) if ndimage else None,
    })
    rilrun.close()
    if not ndimage:
        continue
    labels, count, _, x, y, starts = medians["scipy label+slices+pixel lists"][1]
    ours, classes = ril_labels(image.shape, count)
    # Records in the same order too: the pixel lists, blob after blob.
    same_records = bool(np.array_equal(ril.vector("pts.x"), x) and np.array_equal(ril.vector("pts.y"), y))
    last = ril.vector("cc.c%d" % (count - 1)) if count else np.zeros(0)
    same_last = bool(np.array_equal(last, np.arange(starts[count - 1], starts[count]))) if count else True
    agreement = "%d blobs, labels identical: %s, records in the same order: %s, last class right: %s" % (
        count, bool(np.array_equal(ours, labels)), same_records, same_last)
    if classes is not None:
        agreement += ", classes %d" % classes
    agrees = bool(np.array_equal(ours, labels)) and same_records and same_last
    for peer_side in ("scipy label+slices+pixel lists", "scipy label+pixel lists", "scipy label"):
        peerbench.ratio("imsegment %s" % what, medians, "RIL imsegment", peer_side, agreement, agrees)
