#!/usr/bin/python3
"""K-means of 10^4, 10^5 and 10^6 records of 20 fields into 20 clusters:
`kmeans`, started from the first 20 records and run until no record moves,
against scikit-learn's KMeans (lloyd) from the same 20 records as centres,
run to the same end (tol 0: it stops when no label changes)."""

import warnings

import peerbench

run = peerbench.start("k-means 10^4 .. 10^6 x 20, k = 20 (kmeans)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
cluster = peerbench.peer("python3-sklearn", "sklearn.cluster")

fields, k = 20, 20
ril = peerbench.Engine(run)
for records in ((10000,) if run.quick else (10000, 100000, 1000000)):
    rng = np.random.default_rng(3)
    # Overlapping groups, so that records keep moving for many passes.
    centres = rng.normal(0.0, 1.0, size=(k, fields))
    x = (centres[rng.integers(0, k, size=records)] + rng.normal(0.0, 1.5, size=(records, fields))).astype(np.float32)
    ril.inputs.clear()
    ril.put_fields("d", [("f%d" % f, x[:, f]) for f in range(fields)])

    def sklearn_kmeans(x=x):
        model = cluster.KMeans(n_clusters=k, init=x[:k], n_init=1, algorithm="lloyd", max_iter=10000, tol=0.0)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            model.fit(x)
        return model

    line = "kmeans -d d -cout cl -dout c -k %d" % k
    rilrun = peerbench.Rilrun(run, ril)
    print("%d records:" % records)
    # 10^6 records take seconds a run on either side: fewer runs.
    large = records >= 1000000
    medians = peerbench.side_by_side(run, repeats=min(run.repeats, 3) if large else None,
                                     warmup=min(run.warmup, 1) if large else None, sides={
        "RIL kmeans": ril.word(line, ["cl", "c"]),
        "RIL kmeans (rilrun)": rilrun.word(line, ["cl", "c"]),
        "sklearn KMeans lloyd": sklearn_kmeans if cluster else None,
    })
    rilrun.close()

    labels = np.full(records, -1, dtype=np.int64)
    for g in range(k):
        labels[ril.vector("cl.%d" % g)] = g
    ours_centres = np.stack([ril.vector("c.%d" % f) for f in range(fields)], axis=1)
    if cluster:
        model = medians["sklearn KMeans lloyd"][1]
        same = float(np.mean(labels == model.labels_))
        inertia = float(np.sum((x.astype(np.float64) - ours_centres[labels]) ** 2))
        agreement = ("labels identical for %.4f of the records, centres max |diff| %.1e, "
                     "inertia %.6e vs %.6e, sklearn passes %d" % (
                         same, float(np.max(np.abs(ours_centres - model.cluster_centers_))), inertia,
                         model.inertia_, model.n_iter_))
        # The peer's |x|^2 - 2 x.c + |c|^2 distances send records at near-equal
        # distances the other way now and then: the same clustering is nearly
        # every label and the same inertia to a few digits.
        agrees = same >= 0.99 and abs(inertia - model.inertia_) <= 1e-4 * model.inertia_
        peerbench.ratio("kmeans %d" % records, medians, "RIL kmeans", "sklearn KMeans lloyd", agreement, agrees)
    ril.drop("d", "cl", "c")
