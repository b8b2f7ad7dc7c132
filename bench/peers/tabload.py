#!/usr/bin/python3
"""Loading tab text: `load` of a file into a data frame against
pandas.read_csv with a tab separator, both from the file in the page cache
to the columns in memory, on two kinds of files:

- the forms writers give floats, each a file of 2 x 10^5 records of 10
  float fields (about 20 to 50 MB): %.3f (fixed decimals), float32 values
  with %.9g (all a float's digits), and doubles with %.17g (all a double's
  digits; R and pandas write 15 to 17) and %.18e (numpy.savetxt's
  default). The engine checks every cell for more digits than its 32-bit
  float keeps and warns of the doubles' files;
- ordinary measurements: 10^6 records of 10 fields of N(50, 20) written
  with %.6f (8 significant digits, one more than a float keeps, so that
  every field is warned of; about 100 MB) and the same values with %.5f,
  whose time the %.6f file's should exceed by little more than its bytes;
- the survey: 10^6 records of 20 fields (8 integer, 10 decimal with six
  places, 2 short texts; about 175 MB).

The engine keeps numbers as 32-bit ints and floats; pandas as int64 and
float64. The values must be identical: every int the same, every float
the float32 nearest to pandas' double (the engine reads each decimal as a
double and rounds it once), every text the same."""

import ctypes
import os
import tempfile

import peerbench

run = peerbench.start("tab-text load: float forms 2 x 10^5 x 10, measurements 10^6 x 10, survey 10^6 x 20 (load)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
pandas = peerbench.peer("python3-pandas", "pandas")


def instruction_set():
    """The vector extensions of the processor the figures are of."""
    try:
        with open("/proc/cpuinfo") as info:
            flags = next((line.split(":", 1)[1].split() for line in info if line.startswith("flags")), [])
    except OSError:
        flags = []
    return " ".join(f for f in ("avx512f", "avx2", "fma") if f in flags) or "none of avx512f, avx2, fma"


print("instruction set: %s" % instruction_set())

form_records = 20000 if run.quick else 200000
form_fields = 10
measure_records = 100000 if run.quick else 1000000
records = 100000 if run.quick else 1000000
ints, floats, texts = 8, 10, 2
names = ["i%d" % f for f in range(ints)] + ["x%d" % f for f in range(floats)] + ["s%d" % f for f in range(texts)]

# (label, printf format, whether the values are float32)
FORMS = [("%.3f", "%.3f", False), ("float32 %.9g", "%.9g", True), ("%.17g", "%.17g", False),
         ("%.18e", "%.18e", False)]


def write_form_file(path, fmt, as_float32):
    """Measurements (normal, sd 1000) in one writer's form."""
    rng = np.random.default_rng(7)
    values = rng.normal(0.0, 1000.0, (form_records, form_fields))
    if as_float32:
        values = values.astype(np.float32)
    header = "\t".join("x%d" % f for f in range(form_fields))
    np.savetxt(path, values, fmt=fmt, delimiter="\t", header=header, comments="")


def write_measure_file(path, fmt):
    """Measurements of N(50, 20), 10 fields, in the form fmt."""
    rng = np.random.default_rng(11)
    values = rng.normal(50.0, 20.0, (measure_records, form_fields))
    header = "\t".join("x%d" % f for f in range(form_fields))
    np.savetxt(path, values, fmt=fmt, delimiter="\t", header=header, comments="")


def write_survey_file(path):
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


def into_page_cache(path):
    with open(path, "rb") as f:  # before either side reads it
        while f.read(1 << 24):
            pass


def strings(path):
    """The texts of a string field, read in place through its data pointer."""
    t, u, n, d = (ctypes.c_int(0), ctypes.c_int(0), ctypes.c_int(0), ctypes.c_void_p())
    ril.lib.RIL_get_item(ril.handle, path.encode(), ctypes.byref(t), ctypes.byref(u), ctypes.byref(n),
                         ctypes.byref(d))
    if t.value != peerbench.TYPE_STRING:
        return None
    texts = ctypes.cast(d, ctypes.POINTER(ctypes.c_char_p * n.value)).contents
    return [text.decode() for text in texts]


def floats_differing(frame, fields):
    """The most float fields' values of one field differing from float32(pandas)."""
    worst = 0
    for name in fields:
        ours = ril.vector("t." + name)
        theirs = frame[name].to_numpy().astype(np.float32)
        worst = max(worst, int(np.count_nonzero(ours != theirs)))
    return worst


def time_load(path):
    """The medians of the three sides loading the file into the frame t."""
    return peerbench.side_by_side(run, {
        "RIL load": ril.word("load %s -n t" % path, ["t"]),
        "RIL load (rilrun)": rilrun.word("load %s -n t" % path, ["t"]),
        "pandas.read_csv": (lambda: pandas.read_csv(path, sep="\t")) if pandas else None,
    })


folder = tempfile.mkdtemp(prefix="peerbench")
ril = peerbench.Engine(run)
rilrun = peerbench.Rilrun(run, ril)

for label, fmt, as_float32 in FORMS:
    path = os.path.join(folder, "floats.txt")
    print("making %s with %s ..." % (path, label), flush=True)
    write_form_file(path, fmt, as_float32)
    into_page_cache(path)
    medians = time_load(path)
    if pandas:
        fields = ["x%d" % f for f in range(form_fields)]
        same = ril.members("t") == fields
        worst = floats_differing(medians["pandas.read_csv"][1], fields)
        agreement = "fields identical: %s, floats differing from float32(pandas): %d" % (same, worst)
        peerbench.ratio("load %s" % label, medians, "RIL load", "pandas.read_csv", agreement, same and worst == 0)
    os.remove(path)

measure_times = {}
for fmt in ("%.6f", "%.5f"):
    path = os.path.join(folder, "measurements.txt")
    print("making %s with %s ..." % (path, fmt), flush=True)
    write_measure_file(path, fmt)
    into_page_cache(path)
    size = os.path.getsize(path)
    medians = time_load(path)
    measure_times[fmt] = (medians["RIL load"][0], size)
    if pandas:
        fields = ["x%d" % f for f in range(form_fields)]
        same = ril.members("t") == fields
        worst = floats_differing(medians["pandas.read_csv"][1], fields)
        agreement = "fields identical: %s, floats differing from float32(pandas): %d" % (same, worst)
        peerbench.ratio("load measurements %s" % fmt, medians, "RIL load", "pandas.read_csv", agreement,
                        same and worst == 0)
    os.remove(path)
(t6, b6), (t5, b5) = measure_times["%.6f"], measure_times["%.5f"]
print("measurements %%.6f beside %%.5f: %.2f times the time for %.2f times the bytes" % (t6 / t5, b6 / b5))

path = os.path.join(folder, "survey.txt")
print("making %s ..." % path, flush=True)
write_survey_file(path)
into_page_cache(path)
medians = time_load(path)
if pandas:
    frame = medians["pandas.read_csv"][1]
    same = ril.members("t") == names
    for name in names[:ints]:
        same = same and np.array_equal(ril.vector("t." + name), frame[name].to_numpy())
    worst = floats_differing(frame, names[ints:ints + floats])
    # Texts through the engine's reply: one string vector per field.
    texts_same = all(strings("t." + name) == frame[name].tolist() for name in names[ints + floats:])
    agreement = "fields and ints identical: %s, floats differing from float32(pandas): %d, texts identical: %s" % (
        same, worst, texts_same)
    peerbench.ratio("load survey", medians, "RIL load", "pandas.read_csv", agreement, same and worst == 0 and texts_same)
rilrun.close()
os.remove(path)
os.rmdir(folder)
