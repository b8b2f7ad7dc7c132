#!/usr/bin/python3
"""Imputation of 10^4, 2 x 10^4 and 5 x 10^4 records of 20 fields (records
around 40 centres, values in 0..1, one value in twenty missing): `som` with
5 layers imputing the incomplete records (-md, -icout), from the data frame
to the imputed records, against scikit-learn's KNNImputer (5 neighbours)
from the array with its gaps to the completed array.

The engine runs twice: with som's own default imputation (IMP_URAND, a value
drawn from the record's donor neurons) and with the one the editing and
imputation application uses by default (IMP_AVG, the candidate neurons'
weights averaged, with the rest of the application's default field
setting), which is what a user of the application gets.

The methods differ, so the result line gives how close each comes to the
values taken out (the mean absolute error of the imputed values, beside that
of filling in the field's mean) next to the speed ratio, and says plainly
when the engine imputes less accurately than KNNImputer. The speed ratio is
printed when both beat the field means."""

import peerbench

run = peerbench.start("imputation 10^4 .. 5 x 10^4 x 20 (som -md -icout)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
impute = peerbench.peer("python3-sklearn", "sklearn.impute")

fields, centres, code = 20, 40, -9.0
# The application's default field setting (vore.cmd's /vore/default): the
# imputation word, then editing, edit cut, robust cut and spread.
APPLICATION_SETTING = "0=IMP_AVG 1=EDIT_CONTINUOUS 2=0.5 3=1000 4=2.0"
KINDS = (("IMP_URAND", "som's default", ""),
         ("IMP_AVG", "the application's default", " -fstat fs"))


def make_data(records):
    rng = np.random.default_rng(21)
    middle = rng.uniform(0.1, 0.9, size=(centres, fields))
    truth = (middle[rng.integers(0, centres, size=records)] +
             rng.uniform(-0.05, 0.05, size=(records, fields))).astype(np.float32)
    missing = rng.random((records, fields)) < 0.05
    missing[np.all(missing, axis=1), 0] = False
    x = np.where(missing, np.float32(code), truth).astype(np.float32)
    return truth, missing, x


def error(completed, truth, missing):
    return float(np.mean(np.abs(completed[missing] - truth[missing])))


def completed_by_engine(ril, x, incomplete):
    ours = np.stack([ril.vector("imputed.f%d" % f) for f in range(fields)], axis=1)
    if len(ours) != len(incomplete):
        return ours
    full = x.copy()
    full[incomplete] = ours
    return full


def accuracy_text(name, ours, theirs, baseline):
    """Both errors and, plainly, which imputes more accurately."""
    text = "MAE of the imputed values: RIL %s %.4f, KNNImputer %.4f, field means %.4f: " % (
        name, ours, theirs, baseline)
    if ours > theirs:
        return text + "RIL is LESS ACCURATE than KNNImputer (its error %.2f times KNNImputer's)" % (ours / theirs)
    return text + "RIL is as accurate or more (its error %.2f times KNNImputer's)" % (ours / theirs)


ril = peerbench.Engine(run)
for records in ((5000,) if run.quick else (10000, 20000, 50000)):
    truth, missing, x = make_data(records)
    incomplete = np.flatnonzero(missing.any(axis=1))
    ril.inputs.clear()
    ril.put_fields("d", [("f%d" % f, x[:, f]) for f in range(fields)])
    ril.drop("fs")
    for f in range(fields):
        ril.setup("setdata -f fs.f%d -len 5 -t string -vals %s;" % (f, APPLICATION_SETTING))
    rilrun = peerbench.Rilrun(run, ril)
    outputs = ["m", "m_W", "imputed"]
    sides = {}
    for kind, _, options in KINDS:
        line = "som -d d -sout m -l 5 -md %g -icout imputed%s" % (code, options)

        def ril_impute(line=line):
            ril.run("srand 3")
            ril.run(line)
        ril_impute.prepare = lambda: ril.drop(*outputs)
        sides["RIL som -icout %s" % kind] = ril_impute
        sides["RIL som -icout %s (rilrun)" % kind] = rilrun.word(["srand 3", line], outputs)
    nan_x = np.where(missing, np.nan, x)
    sides["sklearn KNNImputer k=5"] = (lambda: impute.KNNImputer(n_neighbors=5).fit_transform(nan_x)) \
        if impute else None

    print("%d records, %d values missing:" % (records, int(missing.sum())))
    # KNNImputer takes minutes a run at 5 x 10^4: one warm-up run and at
    # most three timed. The engine's outputs are those of the last side run
    # before they are read, so each kind runs once more, untimed, to read.
    medians = peerbench.side_by_side(run, repeats=min(run.repeats, 3), warmup=min(run.warmup, 1), sides=sides)
    rilrun.close()
    means = np.array([x[~missing[:, f], f].mean() for f in range(fields)])
    baseline = error(np.where(missing, means[None, :], x), truth, missing)
    theirs = error(medians["sklearn KNNImputer k=5"][1], truth, missing) if impute else None
    for kind, why, _ in KINDS:
        ril.drop(*outputs)
        sides["RIL som -icout %s" % kind]()
        ours = error(completed_by_engine(ril, x, incomplete), truth, missing)
        name = "%s (%s)" % (kind, why)
        if theirs is None:
            print("RIL only, %s: MAE of the imputed values %.4f, field means %.4f" % (name, ours, baseline))
            continue
        # The speed ratio counts when both impute better than the field means.
        peerbench.ratio("impute %d %s" % (records, kind), medians, "RIL som -icout %s" % kind,
                        "sklearn KNNImputer k=5", accuracy_text(name, ours, theirs, baseline),
                        ours < baseline and theirs < baseline, check="accuracy")
    ril.drop(*outputs)
    ril.drop("d", "fs")
