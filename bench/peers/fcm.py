#!/usr/bin/python3
"""Fuzzy c-means of 10^4 records of 10 fields into 10 clusters, 50 passes
(-eps 0 so that both run every pass): `fcm` from the data frame to its
centres, against a numpy floor of the same passes (memberships to the power
m = 2, weighted means, memberships from the squared distances), started
from the memberships that the engine's first pass implies: the numpy side
starts from the engine's centres after one pass.

Agreement: the largest difference of the centres (matched by nearest)
after the passes, relative to the data's spread."""

import peerbench

run = peerbench.start("fuzzy c-means 10^4 x 10, 10 clusters, 50 passes (fcm)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")

records = 2000 if run.quick else 10000
fields, k, passes = 10, 10, 50
rng = np.random.default_rng(61)
middle = rng.uniform(0.0, 10.0, size=(k, fields))
x = (middle[rng.integers(0, k, size=records)] + rng.normal(0.0, 1.0, size=(records, fields))).astype(np.float32)

ril = peerbench.Engine(run)
ril.put_fields("d", [("f%d" % f, x[:, f]) for f in range(fields)])
ril.run("srand 5")
ril.run("fcm -d d -dout c1 -nclu %d -imax 1 -eps 0" % k)
start = np.stack([ril.vector("c1.W_f%d" % f) for f in range(fields)], axis=1).astype(np.float64)
x64 = x.astype(np.float64)


def numpy_fcm():
    c = start.copy()
    for _ in range(passes - 1):
        d2 = np.maximum(((x64[:, None, :] - c[None, :, :]) ** 2).sum(axis=2), 1e-12)
        u = 1.0 / d2
        u /= u.sum(axis=1, keepdims=True)
        w = u * u
        c = (w.T @ x64) / w.sum(axis=0)[:, None]
    return c


def ril_fcm():
    ril.drop("c")
    ril.run("srand 5")
    ril.run("fcm -d d -dout c -nclu %d -imax %d -eps 0" % (k, passes))


rilrun = peerbench.Rilrun(run, ril)
medians = peerbench.side_by_side(run, {
    "RIL fcm": ril_fcm,
    "RIL fcm (rilrun)": rilrun.word(["srand 5", "fcm -d d -dout c -nclu %d -imax %d -eps 0" % (k, passes)], ["c"]),
    "numpy fcm passes": numpy_fcm,
})
rilrun.close()
ours = np.stack([ril.vector("c.W_f%d" % f) for f in range(fields)], axis=1)
theirs = medians["numpy fcm passes"][1]
matched = theirs[np.argmin(((ours[:, None, :] - theirs[None, :, :]) ** 2).sum(axis=2), axis=1)]
apart = float(np.max(np.abs(ours - matched))) / float(np.ptp(x))
# Float against double over 50 passes: the same centres to a few digits.
peerbench.ratio("fcm", medians, "RIL fcm", "numpy fcm passes",
                "centres max |diff| %.1e of the data's spread" % apart, apart < 1e-2)
