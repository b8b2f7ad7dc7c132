#!/usr/bin/python3
"""Hierarchical clustering of 4000 records of 10 fields (around 12 centres)
by average link: `hclust -al` from the data frame to the tree frame and its
classes, against scipy.cluster.hierarchy.linkage(method="average") from the
array to the linkage matrix.

Agreement: the two groups under the root (from the -clvis and -cout
classes) against scipy's cut into two clusters, as the share of records on
the same side."""

import peerbench

run = peerbench.start("hierarchical clustering 4000 x 10, average link (hclust)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
hierarchy = peerbench.peer("python3-scipy", "scipy.cluster.hierarchy")

records = 1000 if run.quick else 4000
fields, centres = 10, 12
rng = np.random.default_rng(31)
middle = rng.uniform(0.0, 10.0, size=(centres, fields))
x = (middle[rng.integers(0, centres, size=records)] + rng.normal(0.0, 0.8, size=(records, fields))).astype(np.float32)

ril = peerbench.Engine(run)
ril.put_fields("d", [("f%d" % f, x[:, f]) for f in range(fields)])
line = "hclust -al -d d -dout tree -cout members -clvis children"
rilrun = peerbench.Rilrun(run, ril)
medians = peerbench.side_by_side(run, {
    "RIL hclust -al": ril.word(line, ["tree", "members", "children"]),
    "RIL hclust -al (rilrun)": rilrun.word(line, ["tree", "members", "children"]),
    "scipy linkage average": (lambda: hierarchy.linkage(x.astype(np.float64), method="average")) if hierarchy else None,
})
rilrun.close()
if hierarchy:
    left, right = ril.vector("children.0")
    side = np.full(records, -1)
    side[ril.vector("members.neuron_%d" % left)] = 0
    side[ril.vector("members.neuron_%d" % right)] = 1
    theirs = hierarchy.fcluster(medians["scipy linkage average"][1], 2, criterion="maxclust") - 1
    same = max(np.mean(side == theirs), np.mean(side == 1 - theirs))
    peerbench.ratio("hclust", medians, "RIL hclust -al", "scipy linkage average",
                    "records on the same side of the root split: %.4f (group sizes RIL %d/%d, scipy %d/%d)" % (
                        same, np.sum(side == 0), np.sum(side == 1), np.sum(theirs == 0), np.sum(theirs == 1)),
                    same >= 0.999)
