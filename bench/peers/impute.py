#!/usr/bin/python3
"""Imputation of 5 x 10^4 records of 20 fields (records around 40 centres,
values in 0..1, one value in twenty missing): `som` with 5 layers imputing
the incomplete records (-md, -icout), from the data frame to the imputed
records, against scikit-learn's KNNImputer (5 neighbours) from the array
with its gaps to the completed array.

The methods differ (a value drawn from the record's neuron against the mean
of the 5 nearest complete neighbours), so the agreement is how close each
comes to the values taken out: the mean absolute error of the imputed
values, beside that of filling in the field's mean."""

import peerbench

run = peerbench.start("imputation 5 x 10^4 x 20 (som -md -icout)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
impute = peerbench.peer("python3-sklearn", "sklearn.impute")

records = 5000 if run.quick else 50000
fields, centres, code = 20, 40, -9.0
rng = np.random.default_rng(21)
middle = rng.uniform(0.1, 0.9, size=(centres, fields))
truth = (middle[rng.integers(0, centres, size=records)] +
         rng.uniform(-0.05, 0.05, size=(records, fields))).astype(np.float32)
missing = rng.random((records, fields)) < 0.05
missing[np.all(missing, axis=1), 0] = False
x = np.where(missing, np.float32(code), truth).astype(np.float32)
incomplete = np.flatnonzero(missing.any(axis=1))

ril = peerbench.Engine(run)
ril.put_fields("d", [("f%d" % f, x[:, f]) for f in range(fields)])


def ril_impute():
    ril.run("srand 3")
    ril.run("som -d d -sout m -l 5 -md %g -icout imputed" % code)


ril_impute.prepare = lambda: ril.drop("m", "m_W", "imputed")
nan_x = np.where(missing, np.nan, x)
rilrun = peerbench.Rilrun(run, ril)
# KNNImputer takes minutes a run: one warm-up run and at most three timed.
medians = peerbench.side_by_side(run, repeats=min(run.repeats, 3), warmup=min(run.warmup, 1), sides={
    "RIL som -icout": ril_impute,
    "RIL som -icout (rilrun)": rilrun.word(["srand 3", "som -d d -sout m -l 5 -md %g -icout imputed" % code],
                                           ["m", "m_W", "imputed"]),
    "sklearn KNNImputer k=5": (lambda: impute.KNNImputer(n_neighbors=5).fit_transform(nan_x)) if impute else None,
})

rilrun.close()
ours = np.stack([ril.vector("imputed.f%d" % f) for f in range(fields)], axis=1)
if len(ours) == len(incomplete):
    ours_full = x.copy()
    ours_full[incomplete] = ours
else:
    ours_full = ours
means = np.array([x[~missing[:, f], f].mean() for f in range(fields)])


def error(completed):
    return float(np.mean(np.abs(completed[missing] - truth[missing])))


agreement = "mean abs. error of the %d imputed values: RIL %.4f" % (int(missing.sum()), error(ours_full))
if impute:
    agreement += ", KNNImputer %.4f" % error(medians["sklearn KNNImputer k=5"][1])
baseline = error(np.where(missing, means[None, :], x))
agreement += ", field means %.4f" % baseline
if impute:
    # Two methods: they agree when both impute better than the field means.
    agrees = error(ours_full) < baseline and error(medians["sklearn KNNImputer k=5"][1]) < baseline
    peerbench.ratio("impute", medians, "RIL som -icout", "sklearn KNNImputer k=5", agreement, agrees)
else:
    print("RIL only: " + agreement)
