#!/usr/bin/python3
"""The editing and imputation application's imputation on public data
sets, beside the imputers a statistician already has.

The data sets, 6 to 30 numeric fields each: R's airquality (153 days, 6
fields, 44 gaps of its own), swiss (47 provinces, 6), mtcars (32 cars, 11),
USJudgeRatings (43 judges, 12), state.x77 (50 states, 8), longley (16
years, 7 strongly related), and of MASS (r-cran-mass) Boston (506 tracts,
14), gilgais (365 soil samples, 9), Pima.te (332 women, its 7
measurements), and the first 450 records of R's quakes (5 fields) and of
MASS's biopsy (its 9 scores, 1 to 10, with gaps of its own), sets of the
sizes where the rule for the map's layers matters most, and
scikit-learn's diabetes (442 patients, 10 measurements and the outcome,
unscaled), wine (178 wines, 13 measurements) and breast_cancer (569
tumours, 30 strongly correlated measurements), written out as tab text with
their gaps as "NA". Each of 10 masks (seeds 0..9) holds out 10 % of the
cells that are known; the held-out cells are written as "NA" too. The
application runs as the shell runs it: its own event macros (vore.cmd,
tools.cmd) through `rilrun`, Load, Train with the application's defaults,
Save data; the saved file is read back. It runs twice, with each of its
two methods ("map", the default, and "map with missing values") at their
defaults. Beside it: scikit-learn's KNNImputer (5 neighbours, on the
fields scaled to 0..1 by their known values, then scaled back),
IterativeImputer (its defaults, the mask's seed), R's mice (predictive mean
matching, 5 imputations averaged, the mask's seed; r-cran-mice) and filling
in each field's mean.

The figure is the mean absolute error of the held-out cells, each divided
by its field's standard deviation (of the known values before the mask):
MAE/SD, its mean and standard deviation over the 10 masks. Every cell the
application did not fill in must come back as the file wrote it: each
observed cell of the saved file is compared with the input's as text, and
the observed cells that changed are counted per set (the script exits with
status 1 when any did).

Options: --rilrun (default build-bench's, else build's, else build-asan's
tools/rilrun/rilrun), --masks (10), --quick (3 masks), --set LINE (a
command line run after Load and before Train, repeatable: to try settings
other than the defaults, e.g. --set 'expr -fout /ui/vore_Layers -expr 3;'),
--only SET (repeatable), --ril-only (the application alone, for trying
settings), --method map|missing (one of the application's methods).
Needs r-base-core, r-cran-mice, r-cran-mass, python3-sklearn and python3-pandas
(RIL_BENCH_PACKAGES); not part of ./test.sh or CI."""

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


def r_dataset(expression):
    """A data set of R's datasets package as a frame, its gaps NaN; names
    with blanks and points written with "_"."""
    import pandas as pd
    script = "write.table(as.data.frame(%s), sep='\\t', quote=FALSE, row.names=FALSE)" % expression
    text = subprocess.run(["Rscript", "-e", script], check=True, capture_output=True, text=True).stdout
    frame = pd.read_csv(io.StringIO(text), sep="\t")
    frame.columns = [c.replace(".", "_").replace(" ", "_") for c in frame.columns]
    return frame


def sklearn_dataset(loader, **options):
    """A data set bundled with scikit-learn, its target a field when numeric."""
    data = loader(as_frame=True, **options)
    frame = data.frame.copy()
    frame.columns = [c.replace(".", "_").replace(" ", "_") for c in frame.columns]
    return frame


def diabetes():
    from sklearn.datasets import load_diabetes
    return sklearn_dataset(load_diabetes, scaled=False)


def wine():
    """The 13 measurements (the cultivar, a class, left out)."""
    from sklearn.datasets import load_wine
    return sklearn_dataset(load_wine).drop(columns=["target"])


def breast_cancer():
    """The 30 measurements (the diagnosis, a class, left out)."""
    from sklearn.datasets import load_breast_cancer
    return sklearn_dataset(load_breast_cancer).drop(columns=["target"])


SETS = {
    "airquality": lambda: r_dataset("airquality"),
    "diabetes": diabetes,
    "wine": wine,
    "breast_cancer": breast_cancer,
    "swiss": lambda: r_dataset("swiss"),
    "mtcars": lambda: r_dataset("mtcars"),
    "USJudgeRatings": lambda: r_dataset("USJudgeRatings"),
    "state_x77": lambda: r_dataset("state.x77"),
    "longley": lambda: r_dataset("longley"),
    "Boston": lambda: r_dataset("MASS::Boston"),
    "gilgais": lambda: r_dataset("MASS::gilgais"),
    "Pima_te": lambda: r_dataset("MASS::Pima.te[, 1:7]"),
    "quakes_450": lambda: r_dataset("quakes[1:450, ]"),
    "biopsy_450": lambda: r_dataset("MASS::biopsy[1:450, 2:10]"),
}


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


def text_cells(path):
    """The cells of a tab text file as the file writes them, line by line."""
    with open(path, newline="") as f:
        return [line.rstrip("\r\n").split("\t") for line in f]


def changed_observed_cells(given, saved):
    """The cells of the given file, names line too, that are no gap ("NA")
    and whose text the saved file does not hold in the same place; a cell
    the saved file lacks counts as changed."""
    a, b = text_cells(given), text_cells(saved)
    changed = 0
    for i, row in enumerate(a):
        for j, cell in enumerate(row):
            if cell == "NA":
                continue
            if i >= len(b) or j >= len(b[i]) or b[i][j] != cell:
                changed += 1
    return changed


def run_saving_commands(rilrun, folder, lines):
    """Runs the command lines in the folder with a profile of its own; the
    finished run and the path of completed.txt, or None where the run saved
    nothing (its output's end then goes to stderr)."""
    with open(os.path.join(folder, "run.cmd"), "w") as f:
        f.write("\n".join(lines) + "\n")
    saved = os.path.join(folder, "completed.txt")
    if os.path.exists(saved):
        os.remove(saved)
    env = dict(os.environ, RIL_PROFILE=os.path.join(folder, "ril.ini"))
    run = subprocess.run([rilrun, "-f", "run.cmd"], cwd=folder, capture_output=True, text=True, env=env)
    if not os.path.exists(saved):
        sys.stderr.write(run.stdout[-3000:] + run.stderr[-2000:])
        return run, None
    return run, saved


def application(rilrun, folder, frame, settings, method):
    """The completed data as the application saves them and the number of
    observed cells whose text the saved file changed, or None and 0."""
    import pandas as pd
    write_tab(frame, os.path.join(folder, "data.txt"))
    lines = ["mkdir ui", "runcmd tools.cmd", "runcmd vore.cmd",
             'expr -fout /ui/vore_File -expr "data.txt";', "@vore_LoadEvent"]
    if method == "missing":
        lines.append("setdata -f /ui/vore_Method.selected -vals 0=0 1=1;")
    lines += settings
    # A question about a map larger than the data is answered Yes.
    lines += ["@vore_TrainEvent", "@if -exist /ui/questionmacro -cmd @vore_Train:",
              'setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="completed.txt";',
              "@vore_SaveDataEvent",
              "@if -exist /ui/errormessage -cmd @getdata /ui/errormessage:"]
    run, saved = run_saving_commands(rilrun, folder, lines)
    if not saved:
        return None, 0
    changed = changed_observed_cells(os.path.join(folder, "data.txt"), saved)
    completed = pd.read_csv(saved, sep="\t", index_col=False)
    # By place: the application may have renamed fields ("/" becomes "_").
    return completed.iloc[:, :frame.shape[1]].to_numpy(dtype=float), changed


def knn(x):
    from sklearn.impute import KNNImputer
    low, high = np.nanmin(x, axis=0), np.nanmax(x, axis=0)
    span = np.where(high > low, high - low, 1.0)
    return KNNImputer(n_neighbors=5).fit_transform((x - low) / span) * span + low


def iterative(x, seed):
    from sklearn.experimental import enable_iterative_imputer  # noqa: F401
    from sklearn.impute import IterativeImputer
    return IterativeImputer(random_state=seed).fit_transform(x)


MICE_SCRIPT = """
suppressMessages(library(mice))
args <- commandArgs(trailingOnly = TRUE)
d <- read.csv(args[1])
imp <- mice(d, m = 5, method = "pmm", seed = as.integer(args[3]), printFlag = FALSE)
out <- Reduce(`+`, lapply(1:5, function(i) complete(imp, i))) / 5
write.csv(out, args[2], row.names = FALSE)
"""


def mice_pmm(x, seed, folder):
    """R's mice, predictive mean matching, the mean of 5 imputations; a
    value mice leaves missing (a field it drops as collinear) gets the mean."""
    import pandas as pd
    names = ["v%d" % j for j in range(x.shape[1])]
    given, done = os.path.join(folder, "mice_in.csv"), os.path.join(folder, "mice_out.csv")
    pd.DataFrame(x, columns=names).to_csv(given, index=False, na_rep="NA")
    run = subprocess.run(["Rscript", "-e", MICE_SCRIPT, given, done, str(seed + 1)], capture_output=True, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stderr[-2000:])
        return None
    out = pd.read_csv(done)[names].to_numpy(dtype=float)
    return mean_fill(out)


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
    parser.add_argument("--only", choices=list(SETS), action="append")
    parser.add_argument("--ril-only", action="store_true")
    parser.add_argument("--method", choices=["map", "missing"], action="append")
    args = parser.parse_args()
    rilrun = find_rilrun(args.rilrun)
    masks = 3 if args.quick else args.masks
    folder = tempfile.mkdtemp(prefix="vore_impute_")
    for name in APP_FILES:
        shutil.copy(os.path.join(ROOT, "package", name), folder)
    with open(os.path.join(folder, "ril.ini"), "w") as f:
        f.write("[RIL]\nRILHOME=%s/\n" % folder)

    sets = {name: SETS[name] for name in args.only} if args.only else SETS
    app_methods = args.method or ["map", "missing"]
    labels = {"map": "RIL map", "missing": "RIL map with missing values"}
    peers = [] if args.ril_only else ["KNNImputer k=5 (scaled)", "IterativeImputer", "mice pmm (mean of 5)",
                                      "mean fill"]
    methods = [labels[m] for m in app_methods] + peers
    table = {}
    all_changed = 0
    for set_name, make in sets.items():
        frame = make().astype(float)
        truth = frame.to_numpy(dtype=float)
        sd = np.nanstd(truth, axis=0, ddof=1)
        scores = {m: [] for m in methods}
        changed = 0
        for seed in range(masks):
            mask = hold_out(frame, seed)
            x = np.where(mask, np.nan, truth)
            masked = frame.mask(mask)
            for m in app_methods:
                completed, cells = application(rilrun, folder, masked, args.settings, m)
                changed += cells
                scores[labels[m]].append(mae_sd(completed, truth, mask, sd))
            if args.ril_only:
                continue
            scores[peers[0]].append(mae_sd(knn(x), truth, mask, sd))
            scores[peers[1]].append(mae_sd(iterative(x, seed), truth, mask, sd))
            scores[peers[2]].append(mae_sd(mice_pmm(x, seed, folder), truth, mask, sd))
            scores[peers[3]].append(mae_sd(mean_fill(x), truth, mask, sd))
        table[set_name] = {m: (np.mean(v), np.std(v)) for m, v in scores.items()}
        cells = int(hold_out(frame, 0).sum())
        print("%s: %d records, %d fields, %d gaps of its own, %d cells held out per mask, %d masks; " %
              (set_name, len(frame), frame.shape[1], int(frame.isna().to_numpy().sum()), cells, masks) +
              ", ".join("%s %.3f" % (m, table[set_name][m][0]) for m in methods) +
              "; observed cells the saved files changed: %d" % changed, flush=True)
        all_changed += changed
    print()
    print("MAE/SD of the held-out cells (mean +- sd over the masks)")
    print("%-28s" % "method" + "".join("%-16s" % s for s in table))
    for m in methods:
        print("%-28s" % m + "".join("%.3f +- %.3f   " % table[s][m] for s in table))
    if args.settings:
        print("settings: " + " | ".join(args.settings))
    shutil.rmtree(folder)
    if all_changed:
        print("The saved files changed %d observed cells: they must come back as the input wrote them." % all_changed)
        sys.exit(1)


if __name__ == "__main__":
    main()
