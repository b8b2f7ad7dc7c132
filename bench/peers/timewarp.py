#!/usr/bin/python3
"""Time warping of two series of 4000 values: `timewarp` (the cost table,
the cheapest path and its statistics) against a numpy floor of the same
recurrence: points placed at (i / (n - 1), (v - lo) / (hi - lo)), each cell
its Euclidean distance plus the cheapest of the step, insert and delete
before it, the table filled by anti-diagonals (each a vector operation),
the path read back.

Agreement: the path's cost and its counts of steps, inserts and deletes."""

import peerbench

run = peerbench.start("time warping 4000 x 4000 (timewarp)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")

n = 1000 if run.quick else 4000
t = np.linspace(0.0, 12.0, n)
rng = np.random.default_rng(51)
a = (np.sin(t) + 0.1 * rng.normal(size=n)).astype(np.float32)
b = (np.sin(t * 1.1 + 0.4) + 0.1 * rng.normal(size=n)).astype(np.float32)

ril = peerbench.Engine(run)
ril.put_fields("s", [("a", a), ("b", b)])


def numpy_warp():
    lo, hi = float(min(a.min(), b.min())), float(max(a.max(), b.max()))
    pa = np.stack([np.arange(n) / (n - 1), (a - lo) / (hi - lo)], axis=1)
    pb = np.stack([np.arange(n) / (n - 1), (b - lo) / (hi - lo)], axis=1)
    d = np.sqrt(((pa[:, None, :] - pb[None, :, :]) ** 2).sum(axis=2))
    cost = np.full((n + 1, n + 1), np.inf)
    cost[0, 0] = 0.0
    for s in range(2, 2 * n + 1):
        i = np.arange(max(1, s - n), min(n, s - 1) + 1)
        j = s - i
        best = np.minimum(np.minimum(cost[i - 1, j - 1], cost[i - 1, j]), cost[i, j - 1])
        cost[i, j] = best + d[i - 1, j - 1]
    i, j, moves = n, n, [0, 0, 0]
    while i > 1 or j > 1:
        options = (cost[i - 1, j - 1], cost[i - 1, j], cost[i, j - 1])
        k = int(np.argmin(options))
        moves[k] += 1
        i, j = (i - 1, j - 1) if k == 0 else (i - 1, j) if k == 1 else (i, j - 1)
    return float(cost[n, n]), moves


medians = peerbench.side_by_side(run, {
    "RIL timewarp": ril.word("timewarp -fa s.a -fb s.b -pairs path -stat st", ["path", "st"]),
    "numpy anti-diagonal DTW": numpy_warp,
})
length, moves = medians["numpy anti-diagonal DTW"][1]
ours = [int(ril.vector("st.step")[0]), int(ril.vector("st.insert")[0]), int(ril.vector("st.delete")[0])]
peerbench.ratio("timewarp", medians, "RIL timewarp", "numpy anti-diagonal DTW",
                "path cost RIL %.4f / numpy %.4f; steps, inserts, deletes RIL %s / numpy %s" % (
                    float(ril.vector("st.len")[0]), length, ours, moves))
