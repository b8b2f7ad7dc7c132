#!/usr/bin/python3
"""What the editing and imputation application's flagging replaces on real
data: correct values on clean public sets, and planted errors on spoiled ones.

The application runs as the shell runs it (vore.cmd and tools.cmd through
`rilrun`): Load, both flag boxes ticked (Flag suspicious values, Impute
flagged values), everything else at its defaults, Train, Save data. The
saved file is read back and compared cell by cell with the file given.

Clean sets: the sets of vore_impute.py and MASS's UScrime and R's attenu
(its four numeric fields), each as it is (its own gaps stay gaps). Per set:
the observed cells the application replaced, their share of the cells and
the largest share of one field, and the warnings it gave.

Spoiled sets: R's airquality (its 111 complete records, the four
measurements), MASS's Boston, R's mtcars and scikit-learn's wine, with 1 %
and 5 % of their cells spoiled (seed 0 by default; --seeds N runs seeds
0..N-1 and sums): each spoiled cell gets one of four errors drawn alike,
x10, its sign flipped, two neighbouring digits of its text swapped, or the
value of another field of its record; a change that leaves the value as it
was is drawn again on another cell. Per set and share: the spoiled cells
the application replaced, by kind of error, and the correct cells it
replaced. Then the same four sets, clean but for one value 99999 (a
missing code nobody declared) put into each field in turn: in how many
fields it was replaced, and the correct cells replaced. --write DIR writes
the clean and spoiled files of the four sets at seed 0 (tab text, each
spoiled one with a file of the same shape giving each cell's error: 0
none, 1 x10, 2 sign, 3 digits, 4 another field's value), the fixtures of
the application's tests.

What flagging costs: --time trains a file of 50,000 records x 8 fields
(seeded draws around two hidden factors, 2 % of the cells gaps) with the
defaults, without and with both flag boxes ticked, each as a whole rilrun
process; the time of Load alone is taken off both, and the median of
three runs is given. Pin it to one core (taskset -c 2).

Options: --rilrun (default build-bench's, else build's, else build-asan's),
--set LINE (a command line after Load, before Train, repeatable), --only
SET (repeatable), --clean-only, --spoiled-only, --seeds N, --write DIR,
--time. Needs r-base-core, r-cran-mass, python3-sklearn and python3-pandas
(--time numpy alone); not part of ./test.sh or CI."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vore_impute  # noqa: E402

KINDS = ["x10", "sign", "digits", "other field"]


def airquality_complete():
    frame = vore_impute.r_dataset("airquality").dropna()
    return frame[["Ozone", "Solar_R", "Wind", "Temp"]].reset_index(drop=True)


CLEAN = dict(vore_impute.SETS)
CLEAN["UScrime"] = lambda: vore_impute.r_dataset("MASS::UScrime")
CLEAN["attenu"] = lambda: vore_impute.r_dataset("attenu[, c('event', 'mag', 'dist', 'accel')]")

SPOILED = {
    "airquality_cc": airquality_complete,
    "Boston": CLEAN["Boston"],
    "mtcars": CLEAN["mtcars"],
    "wine": lambda: CLEAN["wine"]().rename(columns=lambda c: c.replace("/", "_")),
}


def cell_text(v):
    """A value as write_tab writes it."""
    if v != v:
        return "NA"
    return str(int(v)) if float(v) == int(v) else "%.12g" % v


def swapped_digits(text, rng):
    """The text with two neighbouring different digits swapped, or None."""
    places = [i for i in range(len(text) - 1)
              if text[i].isdigit() and text[i + 1].isdigit() and text[i] != text[i + 1]]
    if not places:
        return None
    i = places[rng.integers(len(places))]
    return text[:i] + text[i + 1] + text[i] + text[i + 2:]


def spoil(frame, share, seed):
    """The frame as text cells with share of its known cells spoiled, and
    the list of (record, field, kind) spoiled."""
    rng = np.random.default_rng(seed)
    values = frame.to_numpy(dtype=float)
    texts = [[cell_text(v) for v in row] for row in values]
    known = np.flatnonzero(~np.isnan(values).ravel())
    wanted = int(round(share * len(known)))
    spoiled = []
    for place in rng.permutation(known):
        if len(spoiled) == wanted:
            break
        r, f = divmod(int(place), values.shape[1])
        v = values[r, f]
        kind = KINDS[rng.integers(len(KINDS))]
        if kind == "x10":
            new = cell_text(v * 10.0)
        elif kind == "sign":
            new = cell_text(-v)
        elif kind == "digits":
            new = swapped_digits(texts[r][f], rng)
        else:
            others = [g for g in range(values.shape[1]) if g != f and not np.isnan(values[r, g])]
            new = texts[r][others[rng.integers(len(others))]] if others else None
        if new is None or float(new) == v:
            continue
        texts[r][f] = new
        spoiled.append((r, f, kind))
    return texts, spoiled


def write_texts(names, texts, path):
    with open(path, "w") as out:
        out.write("\t".join(names) + "\n")
        for row in texts:
            out.write("\t".join(row) + "\n")


def run_application(rilrun, folder, settings):
    """Load data.txt, train with both flag boxes ticked, save; the saved
    cells as numbers (None when nothing was saved) and the warnings."""
    import pandas as pd
    lines = ["mkdir ui", "runcmd tools.cmd", "runcmd vore.cmd",
             'expr -fout /ui/vore_File -expr "data.txt";', "@vore_LoadEvent",
             "@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:"]
    lines += settings
    lines += ['expr -fout /ui/vore_FlagErrors -expr "true";', 'expr -fout /ui/vore_ImputeFlagged -expr "true";',
              "@vore_TrainEvent", "@if -exist /ui/questionmacro -cmd @vore_Train:",
              'setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="completed.txt";',
              "@vore_SaveDataEvent", "getdata /ui/vore_Counts",
              "@if -exist /ui/warningmessage -cmd @getdata /ui/warningmessage:",
              "@if -exist /ui/errormessage -cmd @getdata /ui/errormessage:"]
    run, saved = vore_impute.run_saving_commands(rilrun, folder, lines)
    said = [line[2:] for line in run.stdout.splitlines() if line.startswith("= ")]
    if not saved:
        return None, said
    completed = pd.read_csv(saved, sep="\t", index_col=False, na_values=["NA"], keep_default_na=False)
    return completed.to_numpy(dtype=float), said


def replaced_cells(given, saved):
    """Per cell: 1 where an observed value of the given file came back as
    another number."""
    return (~np.isnan(given)) & ~np.isclose(saved[:, :given.shape[1]], given, rtol=1e-6, atol=0)


def clean_sets(rilrun, folder, names, settings):
    print("Clean sets, both flag boxes ticked: observed cells replaced")
    print("%-16s %8s %8s %7s  %-36s %s" % ("set", "cells", "replaced", "%", "largest field share", "warnings"))
    worst_set = worst_field = 0.0
    for name in names:
        frame = CLEAN[name]().astype(float)
        vore_impute.write_tab(frame, os.path.join(folder, "data.txt"))
        given = frame.to_numpy(dtype=float)
        saved, said = run_application(rilrun, folder, settings)
        if saved is None:
            print("%-16s nothing saved" % name)
            continue
        hit = replaced_cells(given, saved)
        observed = (~np.isnan(given)).sum(axis=0)
        shares = hit.sum(axis=0) / np.maximum(observed, 1)
        top = int(np.argmax(shares))
        share = hit.sum() / observed.sum()
        worst_set, worst_field = max(worst_set, share), max(worst_field, shares[top])
        warnings = [s for s in said if s.startswith("The map") or "measure" in s]
        print("%-16s %8d %8d %6.2f%%  %-36s %s" % (
            name, observed.sum(), hit.sum(), 100 * share,
            "%s %d (%.1f%%)" % (frame.columns[top], hit[:, top].sum(), 100 * shares[top]),
            " | ".join(w[:300] for w in warnings)), flush=True)
    print("largest share of a set's cells %.2f%%, of a field's %.2f%%" % (100 * worst_set, 100 * worst_field))


def spoiled_sets(rilrun, folder, names, settings, seeds):
    print("Spoiled sets, both flag boxes ticked: spoiled cells replaced (caught) by kind, correct cells replaced")
    totals = {}
    for share in (0.01, 0.05):
        for name in names:
            frame = SPOILED[name]().astype(float)
            truth = frame.to_numpy(dtype=float)
            caught = {k: [0, 0] for k in KINDS}
            wrong = cells = 0
            fields = {}
            for seed in range(seeds):
                texts, spoiled = spoil(frame, share, seed)
                write_texts(list(frame.columns), texts, os.path.join(folder, "data.txt"))
                given = np.array([[float(t) if t != "NA" else np.nan for t in row] for row in texts])
                saved, _ = run_application(rilrun, folder, settings)
                if saved is None:
                    continue
                hit = replaced_cells(given, saved)
                bad = np.zeros(given.shape, dtype=bool)
                for r, f, kind in spoiled:
                    bad[r, f] = True
                    caught[kind][1] += 1
                    caught[kind][0] += int(hit[r, f])
                ok_hit = hit & ~bad
                wrong += int(ok_hit.sum())
                cells += int((~np.isnan(truth)).sum())
                for f in np.flatnonzero(ok_hit.sum(axis=0)):
                    fields[frame.columns[f]] = fields.get(frame.columns[f], 0) + int(ok_hit[:, f].sum())
            all_caught = sum(c[0] for c in caught.values())
            all_spoiled = sum(c[1] for c in caught.values())
            key = (share, "x10")
            totals[key] = [a + b for a, b in zip(totals.get(key, [0, 0]), caught["x10"])]
            print("%-14s %2d%%: caught %d of %d (%s); correct replaced %d (%.2f%% of %d cells%s)" % (
                name, round(share * 100), all_caught, all_spoiled,
                ", ".join("%s %d/%d" % (k, c[0], c[1]) for k, c in caught.items()),
                wrong, 100.0 * wrong / max(cells, 1), cells,
                (": " + ", ".join("%s %d" % kv for kv in sorted(fields.items(), key=lambda kv: -kv[1])))
                if fields else ""), flush=True)
        c = totals[(share, "x10")]
        print("x10 caught over the sets at %d%%: %d of %d (%.0f%%)" % (round(share * 100), c[0], c[1],
                                                                      100.0 * c[0] / max(c[1], 1)))


def timing_file(path, records=50000, fields=8, seed=0):
    """Seeded tab text of fields that follow two hidden factors, with gaps."""
    rng = np.random.default_rng(seed)
    factors = rng.normal(size=(records, 2))
    loads = rng.normal(size=(2, fields))
    values = factors @ loads + 0.5 * rng.normal(size=(records, fields)) + 10.0
    values[rng.random(values.shape) < 0.02] = np.nan
    with open(path, "w") as out:
        out.write("\t".join("f%d" % j for j in range(fields)) + "\n")
        for row in values:
            out.write("\t".join("NA" if v != v else "%.4f" % v for v in row) + "\n")


def seconds(rilrun, folder, lines, repeats=3):
    """The median time of rilrun running the lines in the folder."""
    with open(os.path.join(folder, "run.cmd"), "w") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ, RIL_PROFILE=os.path.join(folder, "ril.ini"))
    taken = []
    for _ in range(repeats):
        start = time.perf_counter()
        subprocess.run([rilrun, "-f", "run.cmd"], cwd=folder, capture_output=True, text=True, env=env, check=True)
        taken.append(time.perf_counter() - start)
    return sorted(taken)[len(taken) // 2]


def time_flagging(rilrun, folder, settings):
    timing_file(os.path.join(folder, "data.txt"))
    load = ["mkdir ui", "runcmd tools.cmd", "runcmd vore.cmd", 'expr -fout /ui/vore_File -expr "data.txt";',
            "@vore_LoadEvent"] + settings
    train = ["@vore_TrainEvent", "@if -exist /ui/questionmacro -cmd @vore_Train:"]
    flags = ['expr -fout /ui/vore_FlagErrors -expr "true";', 'expr -fout /ui/vore_ImputeFlagged -expr "true";']
    loaded = seconds(rilrun, folder, load)
    plain = seconds(rilrun, folder, load + train) - loaded
    flagged = seconds(rilrun, folder, load + flags + train) - loaded
    print("Train on 50,000 records x 8 fields: %.2f s, with both flag boxes ticked %.2f s (+%.0f %%); Load %.2f s" %
          (plain, flagged, 100.0 * (flagged - plain) / plain, loaded))


def missing_code_sets(rilrun, folder, names, settings):
    """Each field of each set in turn with one value 99999 (in the middle
    record), the rest clean: whether it was replaced, and the correct
    values replaced."""
    print("One value 99999, in each field in turn, both flag boxes ticked: replaced, and correct cells replaced")
    for name in names:
        frame = SPOILED[name]().astype(float)
        values = frame.to_numpy(dtype=float)
        texts = [[cell_text(v) for v in row] for row in values]
        record = len(frame) // 2
        caught = wrong = runs = 0
        for f in range(values.shape[1]):
            if values[record, f] != values[record, f]:
                continue
            spoiled = [row[:] for row in texts]
            spoiled[record][f] = "99999"
            write_texts(list(frame.columns), spoiled, os.path.join(folder, "data.txt"))
            given = np.array([[float(t) if t != "NA" else np.nan for t in row] for row in spoiled])
            saved, _ = run_application(rilrun, folder, settings)
            if saved is None:
                continue
            hit = replaced_cells(given, saved)
            runs += 1
            caught += int(hit[record, f])
            hit[record, f] = False
            wrong += int(hit.sum())
        print("%-14s 99999 replaced in %d of %d fields; correct values replaced %d (%.2f a run)" % (
            name, caught, runs, wrong, wrong / max(runs, 1)), flush=True)


def write_fixtures(folder):
    os.makedirs(folder, exist_ok=True)
    for name, make in SPOILED.items():
        frame = make().astype(float)
        if name == "Boston":
            vore_impute.write_tab(frame, os.path.join(folder, "%s.txt" % name))
        for share in (0.01, 0.05):
            texts, spoiled = spoil(frame, share, 0)
            tag = "%s_%d" % (name, round(share * 100))
            write_texts(list(frame.columns), texts, os.path.join(folder, tag + ".txt"))
            kinds = [["0"] * frame.shape[1] for _ in range(len(frame))]
            for r, f, kind in spoiled:
                kinds[r][f] = str(KINDS.index(kind) + 1)
            write_texts(list(frame.columns), kinds, os.path.join(folder, tag + "_kinds.txt"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rilrun")
    parser.add_argument("--set", action="append", default=[], dest="settings")
    parser.add_argument("--only", action="append")
    parser.add_argument("--clean-only", action="store_true")
    parser.add_argument("--spoiled-only", action="store_true")
    parser.add_argument("--seeds", type=int, default=1)
    parser.add_argument("--write")
    parser.add_argument("--time", action="store_true")
    args = parser.parse_args()
    if args.write:
        write_fixtures(args.write)
        return
    rilrun = vore_impute.find_rilrun(args.rilrun)
    folder = tempfile.mkdtemp(prefix="vore_flag_")
    for name in vore_impute.APP_FILES:
        shutil.copy(os.path.join(vore_impute.ROOT, "package", name), folder)
    with open(os.path.join(folder, "ril.ini"), "w") as f:
        f.write("[RIL]\nRILHOME=%s/\n" % folder)
    if args.time:
        time_flagging(rilrun, folder, args.settings)
        shutil.rmtree(folder)
        return
    if not args.spoiled_only:
        clean_sets(rilrun, folder, [n for n in CLEAN if not args.only or n in args.only], args.settings)
        print()
    if not args.clean_only:
        spoiled_sets(rilrun, folder, [n for n in SPOILED if not args.only or n in args.only], args.settings,
                     args.seeds)
        print()
        missing_code_sets(rilrun, folder, [n for n in SPOILED if not args.only or n in args.only], args.settings)
    if args.settings:
        print("settings: " + " | ".join(args.settings))
    shutil.rmtree(folder)


if __name__ == "__main__":
    main()
