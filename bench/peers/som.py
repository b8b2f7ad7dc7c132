#!/usr/bin/python3
"""Map training of 2 x 10^5 records of 50 fields (records around 40 centres):
`load` of the tab text, `som` with 6 layers (its last layer 32 x 32
neurons) and `save` of the map, against R kohonen's batch map of the same
32 x 32 units trained on the same records (training alone, the data already
in R; rlen 20, one core), timed inside R in processor seconds.

The two methods differ (a tree of layers each trained from the one above,
against one lattice trained from random records), so the agreement is how
well each map fits: the mean distance of a record to its nearest unit of
the 32 x 32 map, and the share of records whose nearest units lie in the
same one of the 40 clusters."""

import os
import tempfile

import peerbench

run = peerbench.start("map training 2 x 10^5 x 50, 6 layers (load, som, save)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
rscript = peerbench.r_peer("r-cran-kohonen", "kohonen")

records = 20000 if run.quick else 200000
fields, centres, side = 50, 40, 32
rng = np.random.default_rng(11)
middle = rng.uniform(0.0, 10.0, size=(centres, fields))
cluster = rng.integers(0, centres, size=records)
x = (middle[cluster] + rng.uniform(-0.5, 0.5, size=(records, fields))).astype(np.float32)

folder = tempfile.mkdtemp(prefix="peerbench")
data_file = os.path.join(folder, "records.txt")
map_file = os.path.join(folder, "map.som")
np.savetxt(data_file, x, fmt="%.6f", delimiter="\t", header="\t".join("f%d" % f for f in range(fields)),
           comments="")
x = np.loadtxt(data_file, skiprows=1, dtype=np.float32)  # what both sides read

ril = peerbench.Engine(run)


def ril_train():
    ril.drop("d", "m", "m_W")
    ril.run("load %s -n d" % data_file)
    ril.run("som -d d -sout m -l 6")
    ril.run("save m -o %s" % map_file)


def kohonen_train():
    code = """
suppressMessages(library(kohonen))
x <- matrix(readBin("%s", "double", n = %d, size = 4), ncol = %d, byrow = TRUE)
set.seed(1)
t <- system.time(m <- som(x, grid = somgrid(%d, %d, "rectangular"), rlen = 20, mode = "batch", cores = 1))
cat("processor", t[["user.self"]] + t[["sys.self"]] + t[["user.child"]] + t[["sys.child"]], "\\n")
writeBin(as.vector(t(m$codes[[1]])), "%s", size = 4)
""" % (raw_file, records * fields, fields, side, side, codes_file)
    out = peerbench.run_r(rscript, code)
    r_times.append(float(out.split("processor")[1].split()[0]))
    return r_times[-1]


# The R side's clock: R's own count of the processor seconds of each
# training, added up (R's start and its reading of the records left out).
r_times = []
kohonen_train.cpu_clock = lambda: sum(r_times)


rilrun = peerbench.Rilrun(run, ril)
sides = {"RIL load+som+save": ril_train,
         "RIL load+som+save (rilrun)": rilrun.word(["load %s -n d" % data_file, "som -d d -sout m -l 6",
                                                    "save m -o %s" % map_file], ["d", "m", "m_W"])}
if rscript:
    raw_file = os.path.join(folder, "records.f32")
    codes_file = os.path.join(folder, "codes.f32")
    x.tofile(raw_file)
    sides["R kohonen batch (train only)"] = kohonen_train
# R's training takes minutes a run and R times it itself, without its
# start-up: no warm-up runs then, and at most three timed ones.
medians = peerbench.side_by_side(run, sides, repeats=min(run.repeats, 3) if rscript else None,
                                 warmup=0 if rscript else None)
rilrun.close()


def fit(units):
    """Mean distance of a record to its nearest unit; the nearest units."""
    nearest = np.empty(records, dtype=np.int64)
    distance = np.empty(records)
    u2 = np.sum(units.astype(np.float64) ** 2, axis=1)
    for first in range(0, records, 20000):
        block = x[first:first + 20000].astype(np.float64)
        d2 = np.sum(block ** 2, axis=1)[:, None] - 2.0 * block @ units.T + u2[None, :]
        nearest[first:first + 20000] = np.argmin(d2, axis=1)
        distance[first:first + 20000] = np.sqrt(np.maximum(np.min(d2, axis=1), 0.0))
    return float(np.mean(distance)), nearest


def purity(units, nearest):
    """Share of records whose unit is nearest to their own cluster's centre."""
    unit_cluster = np.argmin(((units[:, None, :] - middle[None, :, :]) ** 2).sum(axis=2), axis=1)
    return float(np.mean(unit_cluster[nearest] == cluster))


# The last layer's weights: the map frame holds every neuron, layer after layer.
weights = np.stack([ril.vector("m_W.f%d_w" % f) for f in range(fields)], axis=1)
ours = weights[-side * side:]
ours_fit, ours_nearest = fit(ours)
agreement = "mean distance to the nearest unit RIL %.4f" % ours_fit
agreement_tail = ", records at a unit of their cluster RIL %.4f" % purity(ours, ours_nearest)
if rscript:
    codes = np.fromfile(codes_file, dtype=np.float32).reshape(side * side, fields)
    theirs_fit, theirs_nearest = fit(codes)
    agreement += " / kohonen %.4f" % theirs_fit
    agreement_tail += " / kohonen %.4f" % purity(codes, theirs_nearest)
    # Two trainings from different starts: they agree when the maps fit the
    # records about as closely and place them with their clusters alike.
    agrees = ours_fit <= 1.05 * theirs_fit and purity(ours, ours_nearest) >= 0.95 * purity(codes, theirs_nearest)
    peerbench.ratio("som", medians, "RIL load+som+save", "R kohonen batch (train only)", agreement + agreement_tail,
                    agrees)
else:
    print("RIL only: " + agreement + agreement_tail)
for name in os.listdir(folder):
    os.remove(os.path.join(folder, name))
os.rmdir(folder)
