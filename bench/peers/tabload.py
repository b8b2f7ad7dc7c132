#!/usr/bin/python3
"""Loading tab text of 10^6 records of 20 fields (8 integer, 10 decimal with
six places, 2 short texts; about 175 MB): `load` of the file into a data
frame against pandas.read_csv with a tab separator, both from the file in
the page cache to the columns in memory.

The engine keeps numbers as 32-bit ints and floats; pandas as int64 and
float64. The values must be identical: every int the same, every float
the float32 nearest to pandas' double (the engine reads each decimal as a
double and rounds it once), every text the same."""

import ctypes
import os
import tempfile

import peerbench

run = peerbench.start("tab-text load 10^6 x 20 (load)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
pandas = peerbench.peer("python3-pandas", "pandas")

records = 100000 if run.quick else 1000000
ints, floats, texts = 8, 10, 2
names = ["i%d" % f for f in range(ints)] + ["x%d" % f for f in range(floats)] + ["s%d" % f for f in range(texts)]


def write_file(path):
    """The file, made column-wise: numbers printed by numpy, joined row by row."""
    rng = np.random.default_rng(5)
    columns = [rng.integers(-50000, 100000, records).astype(str) for _ in range(ints)]
    columns += [np.char.mod("%.6f", rng.normal(0.0, 1000.0, records)) for _ in range(floats)]
    columns += [np.char.add("r", rng.integers(0, 1000, records).astype(str)) for _ in range(texts)]
    with open(path, "w") as out:
        out.write("\t".join(names) + "\n")
        rows = np.stack(columns, axis=1)
        for first in range(0, records, 50000):
            out.write("\n".join("\t".join(row) for row in rows[first:first + 50000]) + "\n")


folder = tempfile.mkdtemp(prefix="peerbench")
path = os.path.join(folder, "survey.txt")
print("making %s ..." % path, flush=True)
write_file(path)
with open(path, "rb") as f:  # into the page cache before either side reads it
    while f.read(1 << 24):
        pass

ril = peerbench.Engine(run)
rilrun = peerbench.Rilrun(run, ril)
medians = peerbench.side_by_side(run, {
    "RIL load": ril.word("load %s -n t" % path, ["t"]),
    "RIL load (rilrun)": rilrun.word("load %s -n t" % path, ["t"]),
    "pandas.read_csv": (lambda: pandas.read_csv(path, sep="\t")) if pandas else None,
})

def strings(path):
    """The texts of a string field, read in place through its data pointer."""
    t, u, n, d = (ctypes.c_int(0), ctypes.c_int(0), ctypes.c_int(0), ctypes.c_void_p())
    ril.lib.RIL_get_item(ril.handle, path.encode(), ctypes.byref(t), ctypes.byref(u), ctypes.byref(n),
                         ctypes.byref(d))
    if t.value != peerbench.TYPE_STRING:
        return None
    texts = ctypes.cast(d, ctypes.POINTER(ctypes.c_char_p * n.value)).contents
    return [text.decode() for text in texts]


if pandas:
    frame = medians["pandas.read_csv"][1]
    same = ril.members("t") == names
    for name in names[:ints]:
        same = same and np.array_equal(ril.vector("t." + name), frame[name].to_numpy())
    worst = 0
    for name in names[ints:ints + floats]:
        ours = ril.vector("t." + name)
        theirs = frame[name].to_numpy().astype(np.float32)
        worst = max(worst, int(np.count_nonzero(ours != theirs)))
    # Texts through the engine's reply: one string vector per field.
    texts_same = all(strings("t." + name) == frame[name].tolist() for name in names[ints + floats:])
    agreement = "fields and ints identical: %s, floats differing from float32(pandas): %d, texts identical: %s" % (
        same, worst, texts_same)
    peerbench.ratio("load", medians, "RIL load", "pandas.read_csv", agreement, same and worst == 0 and texts_same)
rilrun.close()
os.remove(path)
os.rmdir(folder)
