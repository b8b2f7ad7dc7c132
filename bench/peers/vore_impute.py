#!/usr/bin/python3
"""The editing and imputation application's imputation on two real data
sets, beside the imputers a statistician already has.

R's airquality (153 days, 6 fields, 44 gaps of its own) and scikit-learn's
diabetes (442 patients, 10 measurements and the outcome, unscaled) are
written out as tab text with their gaps as "NA". Each of 10 masks (seeds
0..9) holds out 10 % of the cells that are known; the held-out cells are
written as "NA" too. The application runs as the shell runs it: its own
event macros (vore.cmd, tools.cmd) through `rilrun`, Load, Train with the
application's defaults, Save data; the saved file is read back. Beside it:
scikit-learn's KNNImputer (5 neighbours, on the fields scaled to 0..1 by
their known values, then scaled back), IterativeImputer (its defaults, the
mask's seed) and filling in each field's mean.

The figure is the mean absolute error of the held-out cells, each divided
by its field's standard deviation (of the known values before the mask):
MAE/SD, its mean and standard deviation over the 10 masks.

Options: --rilrun (default build-bench's, else build's, else build-asan's
tools/rilrun/rilrun), --masks (10), --quick (3 masks), --set LINE (a
command line run after Load and before Train, repeatable: to try settings
other than the defaults, e.g. --set 'expr -fout /ui/vore_Layers -expr 3;').
Needs r-base-core, python3-sklearn and python3-pandas (RIL_BENCH_PACKAGES);
not part of ./test.sh or CI."""

import argparse
import io
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
APP_FILES = ["vore.cmd", "tools.cmd", "MOSKdata.cmd", "ok_matrix.dat"]


def find_rilrun(given):
    if given:
        return given
    for build in ("build-bench", "build", "build-asan"):
        path = os.path.join(ROOT, build, "tools", "rilrun", "rilrun")
        if os.path.exists(path):
            return path
    raise SystemExit("no rilrun: build one (cmake --preset bench && cmake --build build-bench --target rilrun)")


def airquality():
    """R's airquality as a frame, its gaps NaN."""
    import pandas as pd
    text = subprocess.run(["Rscript", "-e", "write.table(airquality, sep='\\t', quote=FALSE, row.names=FALSE)"],
                          check=True, capture_output=True, text=True).stdout
    frame = pd.read_csv(io.StringIO(text), sep="\t")
    frame.columns = [c.replace(".", "_") for c in frame.columns]
    return frame


def diabetes():
    """scikit-learn's diabetes, unscaled, with its outcome as a field."""
    from sklearn.datasets import load_diabetes
    data = load_diabetes(as_frame=True, scaled=False)
    frame = data.frame.copy()
    frame.columns = [c.replace(".", "_") for c in frame.columns]
    return frame


def hold_out(frame, seed, share=0.10):
    """A mask of share of the known cells, drawn with the seed."""
    known = ~frame.isna().to_numpy()
    places = np.flatnonzero(known.ravel())
    rng = np.random.default_rng(seed)
    chosen = rng.choice(places, size=int(round(share * len(places))), replace=False)
    mask = np.zeros(known.size, dtype=bool)
    mask[chosen] = True
    return mask.reshape(known.shape)


def write_tab(frame, path):
    """Tab text, gaps as NA; whole-number fields without decimals."""
    with open(path, "w") as out:
        out.write("\t".join(frame.columns) + "\n")
        for row in frame.itertuples(index=False):
            cells = []
            for v in row:
                if v != v:
                    cells.append("NA")
                elif float(v) == int(v):
                    cells.append(str(int(v)))
                else:
                    cells.append(repr(float(v)))
            out.write("\t".join(cells) + "\n")


def application(rilrun, folder, frame, settings):
    """The completed data as the application saves them, or None."""
    import pandas as pd
    write_tab(frame, os.path.join(folder, "data.txt"))
    lines = ["mkdir ui", "runcmd tools.cmd", "runcmd vore.cmd",
             'expr -fout /ui/vore_File -expr "data.txt";', "@vore_LoadEvent"]
    lines += settings
    # A question about a map larger than the data is answered Yes.
    lines += ["@vore_TrainEvent", "@if -exist /ui/questionmacro -cmd @vore_Train:",
              'setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="completed.txt";',
              "@vore_SaveDataEvent",
              "@if -exist /ui/errormessage -cmd @getdata /ui/errormessage:"]
    with open(os.path.join(folder, "run.cmd"), "w") as f:
        f.write("\n".join(lines) + "\n")
    saved = os.path.join(folder, "completed.txt")
    if os.path.exists(saved):
        os.remove(saved)
    env = dict(os.environ, RIL_PROFILE=os.path.join(folder, "ril.ini"))
    run = subprocess.run([rilrun, "-f", "run.cmd"], cwd=folder, capture_output=True, text=True, env=env)
    if not os.path.exists(saved):
        sys.stderr.write(run.stdout[-3000:] + run.stderr[-2000:])
        return None
    completed = pd.read_csv(saved, sep="\t", index_col=False)
    return completed[list(frame.columns)].to_numpy(dtype=float)


def knn(x):
    from sklearn.impute import KNNImputer
    low, high = np.nanmin(x, axis=0), np.nanmax(x, axis=0)
    span = np.where(high > low, high - low, 1.0)
    return KNNImputer(n_neighbors=5).fit_transform((x - low) / span) * span + low


def iterative(x, seed):
    from sklearn.experimental import enable_iterative_imputer  # noqa: F401
    from sklearn.impute import IterativeImputer
    return IterativeImputer(random_state=seed).fit_transform(x)


def mean_fill(x):
    return np.where(np.isnan(x), np.nanmean(x, axis=0)[None, :], x)


def mae_sd(completed, truth, mask, sd):
    if completed is None:
        return float("nan")
    return float(np.mean((np.abs(completed - truth) / sd[None, :])[mask]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rilrun")
    parser.add_argument("--masks", type=int, default=10)
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--set", action="append", default=[], dest="settings")
    parser.add_argument("--only", choices=["airquality", "diabetes"])
    args = parser.parse_args()
    rilrun = find_rilrun(args.rilrun)
    masks = 3 if args.quick else args.masks
    folder = tempfile.mkdtemp(prefix="vore_impute_")
    for name in APP_FILES:
        shutil.copy(os.path.join(ROOT, "package", name), folder)
    with open(os.path.join(folder, "ril.ini"), "w") as f:
        f.write("[RIL]\nRILHOME=%s/\n" % folder)

    sets = {"airquality": airquality, "diabetes": diabetes}
    if args.only:
        sets = {args.only: sets[args.only]}
    methods = ["RIL application", "KNNImputer k=5 (scaled)", "IterativeImputer", "mean fill"]
    table = {}
    for set_name, make in sets.items():
        frame = make().astype(float)
        truth = frame.to_numpy(dtype=float)
        sd = np.nanstd(truth, axis=0, ddof=1)
        scores = {m: [] for m in methods}
        for seed in range(masks):
            mask = hold_out(frame, seed)
            x = np.where(mask, np.nan, truth)
            masked = frame.mask(mask)
            scores[methods[0]].append(mae_sd(application(rilrun, folder, masked, args.settings), truth, mask, sd))
            scores[methods[1]].append(mae_sd(knn(x), truth, mask, sd))
            scores[methods[2]].append(mae_sd(iterative(x, seed), truth, mask, sd))
            scores[methods[3]].append(mae_sd(mean_fill(x), truth, mask, sd))
        table[set_name] = {m: (np.mean(v), np.std(v)) for m, v in scores.items()}
        cells = int(hold_out(frame, 0).sum())
        print("%s: %d records, %d fields, %d gaps of its own, %d cells held out per mask, %d masks" %
              (set_name, len(frame), frame.shape[1], int(frame.isna().to_numpy().sum()), cells, masks))
    print()
    print("MAE/SD of the held-out cells (mean +- sd over the masks)")
    print("%-26s" % "method" + "".join("%-20s" % s for s in table))
    for m in methods:
        print("%-26s" % m + "".join("%.3f +- %.3f       " % table[s][m] for s in table))
    if args.settings:
        print("settings: " + " | ".join(args.settings))
    shutil.rmtree(folder)


if __name__ == "__main__":
    main()
