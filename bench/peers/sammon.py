#!/usr/bin/python3
"""Sammon mapping of 2000 records of 10 fields into the plane, 30 steps
from the same start: `sammon` (from the data frame and the start frame to
the mapped points, started from the first two principal components), in
this process and as rilrun runs it, against a numpy version of the same
steps (the floor of what a user would write: the whole distance matrix per
step, the word's step arithmetic with the default step factor 0.3).

The records lie near a plane of the 10 dimensions (a plane plus noise), so
that the steps converge: Sammon's pseudo-Newton step divides by the second
derivative, which on data without such a shape comes near 0 at some points
and throws them far, the same in float and in double but with the float
and double runs then going apart (see the word's help). Agreement: how far
the points lie apart after one step and after the steps (relative to the
points' spread), and Sammon's stress after the steps on each side; a ratio
only when they agree."""

import peerbench

run = peerbench.start("Sammon mapping 2000 x 10 into 2, 30 steps (sammon)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")

records = 500 if run.quick else 2000
fields, steps, magic = 10, 30, 0.3
rng = np.random.default_rng(41)
plane = rng.normal(0.0, 1.0, size=(records, 2)) @ rng.normal(0.0, 1.0, size=(2, fields))
x = (plane + rng.normal(0.0, 0.1, size=(records, fields))).astype(np.float32)
# The usual start: the first two principal components.
centred = x - x.mean(axis=0)
start = (centred @ np.linalg.svd(centred, full_matrices=False)[2][:2].T).astype(np.float32)

ril = peerbench.Engine(run)
ril.put_fields("d", [("f%d" % f, x[:, f]) for f in range(fields)])
ril.put_fields("y0", [("p0", start[:, 0]), ("p1", start[:, 1])])


# From the differences, field by field, as the word takes them: the
# |a|^2 - 2 a.b + |b|^2 form leaves rounding residue on the diagonal and
# loses close pairs, and the step divides by these distances.
target = np.sqrt(sum((x[:, f].astype(np.float64)[:, None] - x[:, f].astype(np.float64)[None, :]) ** 2
                     for f in range(fields)))
c = float(np.sum(np.triu(target, 1)))
apart = target > 0.0
target_or_one = np.where(apart, target, 1.0)


def stress(y):
    """Sammon's stress: the sum over pairs of (d* - d)^2 / d*, over c."""
    y = y.astype(np.float64)
    d = np.sqrt(sum((y[:, j][:, None] - y[:, j][None, :]) ** 2 for j in range(y.shape[1])))
    terms = np.where(apart, (target - d) ** 2 / target_or_one, 0.0)
    return float(np.sum(np.triu(terms, 1)) / c)


def numpy_sammon(steps=steps):
    """The word's step on whole matrices: gradient sum_k (d* - d) / (d d*)
    (y_i - y_k), curvature sum_k ((d* - d) - ((d* - d) / d + 1) dy^2 / d)
    / (d* d), and y + magic g / |h|. The points' distances are taken from
    their differences: the |a|^2 - 2 a.b + |b|^2 form loses the small
    distances of close points, where the step divides by them."""
    y = start.astype(np.float64)
    for _ in range(steps):
        d = np.sqrt(sum((y[:, j][:, None] - y[:, j][None, :]) ** 2 for j in range(y.shape[1])))
        d = np.maximum(d, np.finfo(np.float32).eps)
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


line = "sammon -d d -dout s -dinit y0 -imax %d -magic %g" % (steps, magic)
rilrun = peerbench.Rilrun(run, ril)
medians = peerbench.side_by_side(run, {
    "RIL sammon": ril.word(line, ["s"]),
    "RIL sammon (rilrun)": rilrun.word(line, ["s"]),
    "numpy Sammon steps": numpy_sammon,
})
rilrun.close()
# The arithmetic compared after one step, where float and double agree
# closely, and after the steps.
ril.drop("s1")
ril.run("sammon -d d -dout s1 -dinit y0 -imax 1 -magic %g" % magic)
one = np.stack([ril.vector("s1." + m) for m in ril.members("s1")[:2]], axis=1)
one_step = numpy_sammon(1)
ours = np.stack([ril.vector("s." + m) for m in ril.members("s")[:2]], axis=1)
theirs = medians["numpy Sammon steps"][1]
spread = float(np.ptp(theirs))


def apart(a, b):
    """Typical and largest distance between the same points, over the spread."""
    d = np.sqrt(np.sum((a.astype(np.float64) - b) ** 2, axis=1))
    return float(np.sqrt(np.mean(d ** 2))) / spread, float(np.max(d)) / spread


after_one, after_all = apart(one, one_step), apart(ours, theirs)
stress_ours, stress_theirs = stress(ours), stress(theirs)
# A point whose second derivative is near 0 takes a long step that float and
# double round apart; the mapping agrees when the points do typically and
# the stress does.
agrees = after_one[0] < 1e-4 and after_all[0] < 1e-3 and abs(stress_ours - stress_theirs) < 1e-3 * stress_theirs
peerbench.ratio("sammon", medians, "RIL sammon", "numpy Sammon steps",
                "points apart after one step rms %.1e (largest %.1e), after %d steps rms %.1e (largest %.1e) "
                "of the spread; stress RIL %.6f / numpy %.6f (start %.6f)" % (
                    after_one[0], after_one[1], steps, after_all[0], after_all[1], stress_ours, stress_theirs,
                    stress(start)), agrees)
