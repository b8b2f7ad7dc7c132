#!/usr/bin/python3
"""Sammon mapping of 2000 records of 10 fields into the plane, 30 steps
from the same start: `sammon` (from the data frame and the start frame to
the mapped points, started from the first two principal components)
against a numpy version of the same steps (the floor of
what a user would write: the whole distance matrix per step, the word's
step arithmetic with step factor 0.05).

Agreement: how far the points lie apart after one step (rms and largest
difference relative to the points' spread; float against double, and the
steps magnify such differences quickly), and the error after the steps on
each side."""

import peerbench

run = peerbench.start("Sammon mapping 2000 x 10 into 2, 30 steps (sammon)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")

records = 500 if run.quick else 2000
fields, steps, magic = 10, 30, 0.05
rng = np.random.default_rng(41)
x = rng.normal(0.0, 1.0, size=(records, fields)).astype(np.float32)
# The usual start: the first two principal components.
centred = x - x.mean(axis=0)
start = (centred @ np.linalg.svd(centred, full_matrices=False)[2][:2].T).astype(np.float32)

ril = peerbench.Engine(run)
ril.put_fields("d", [("f%d" % f, x[:, f]) for f in range(fields)])
ril.put_fields("y0", [("p0", start[:, 0]), ("p1", start[:, 1])])


def distances(a):
    a = a.astype(np.float64)
    sq = np.sum(a * a, axis=1)
    return np.sqrt(np.maximum(sq[:, None] - 2.0 * a @ a.T + sq[None, :], 0.0))


target = distances(x)
c = float(np.sum(np.triu(target, 1)))
apart = target > 0.0
target_or_one = np.where(apart, target, 1.0)


def error(y):
    """The error the word prints: the sum over pairs of (d* - d)^2 / c."""
    return float(np.sum(np.triu((target - distances(y)) ** 2, 1)) / c)


def numpy_sammon(steps=steps):
    """The word's step on whole matrices: gradient sum_k (d* - d) / (d d*)
    (y_i - y_k), curvature sum_k ((d* - d) - ((d* - d) / d + 1) dy^2 / d)
    / (d* d), and y + magic g / |h|."""
    y = start.astype(np.float64)
    for _ in range(steps):
        d = np.maximum(distances(y), np.finfo(np.float32).eps)
        df = target_or_one - d
        weight = np.where(apart, df / (d * target_or_one), 0.0)
        inverse = np.where(apart, 1.0 / (d * target_or_one), 0.0)
        slope = df / d + 1.0
        step = np.empty_like(y)
        for j in range(y.shape[1]):
            dy = y[:, j][:, None] - y[:, j][None, :]
            g = np.sum(weight * dy, axis=1)
            h = np.sum(inverse * (df - slope * dy * dy / d), axis=1)
            step[:, j] = np.where(h == 0.0, 0.0, magic * g / np.abs(np.where(h == 0.0, 1.0, h)))
        y = y + step
    return y


medians = peerbench.side_by_side(run, {
    "RIL sammon": ril.word("sammon -d d -dout s -dinit y0 -imax %d -magic %g" % (steps, magic), ["s"]),
    "numpy Sammon steps": numpy_sammon,
})
# The arithmetic compared after one step, where float and double still
# agree closely (the mapping's steps magnify differences quickly).
ril.drop("s1")
ril.run("sammon -d d -dout s1 -dinit y0 -imax 1 -magic %g" % magic)
one = np.stack([ril.vector("s1." + m) for m in ril.members("s1")[:2]], axis=1)
one_step = numpy_sammon(1)
ours = np.stack([ril.vector("s." + m) for m in ril.members("s")[:2]], axis=1)
theirs = medians["numpy Sammon steps"][1]
peerbench.ratio("sammon", medians, "RIL sammon", "numpy Sammon steps",
                "after one step rms diff %.1e, max diff %.1e of the spread; after %d steps error RIL %.4f / "
                "numpy %.4f (start %.4f)" % (peerbench.rms_relative_difference(one, one_step),
                                             float(np.max(np.abs(one - one_step))) / float(np.ptp(one_step)), steps,
                                             error(ours), error(theirs), error(start)))
