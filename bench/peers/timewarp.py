#!/usr/bin/python3
"""Time warping of two series of 4000 values: `timewarp` (the cost table,
the cheapest path and its statistics), in this process and as rilrun runs
it, against a numpy floor of dynamic time warping on the word's points:
points placed at (i / (n - 1), (v - lo) / (hi - lo)), the border cells
beyond (0, 0) out of reach, and each cell the distance of its pair plus
the cheapest of the step D(j-1, k-1), the insert D(j-1, k) and the delete
D(j, k-1), ties to the step, the table filled by anti-diagonals (each a
vector operation), the path read back by its move codes.

Agreement: the path's cost and its counts of steps, inserts and deletes
(the cost to a few digits: the word writes it as a float)."""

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

    def points(v):
        count = len(v)
        return np.arange(count) / (count - 1), (v.astype(np.float64) - lo) / (hi - lo)

    ta, ya = points(a)
    tb, yb = points(b)

    def d(i, k):
        return np.sqrt((ta[i] - tb[k]) ** 2 + (ya[i] - yb[k]) ** 2)

    m = len(b)
    cost = np.full((n + 1, m + 1), np.inf)
    code = np.zeros((n + 1, m + 1), dtype=np.int8)
    cost[0, 0] = 0.0
    for s in range(2, n + m + 1):
        j = np.arange(max(1, s - m), min(n, s - 1) + 1)
        k = s - j
        z = cost[j - 1, k - 1]
        x = cost[j - 1, k]
        y = cost[j, k - 1]
        take_x = (x < y) & (x < z)
        take_y = ~take_x & (y < x) & (y < z)
        cost[j, k] = d(j - 1, k - 1) + np.where(take_x, x, np.where(take_y, y, z))
        code[j, k] = np.where(take_x, 2, np.where(take_y, 3, 1))
    j, k, moves = n, m, [0, 0, 0]
    while j > 0 or k > 0:
        c = int(code[j, k])
        moves[c - 1] += 1
        j, k = (j - 1, k - 1) if c == 1 else (j - 1, k) if c == 2 else (j, k - 1)
    return float(cost[n, m]), moves


line = "timewarp -fa s.a -fb s.b -pairs path -stat st"
rilrun = peerbench.Rilrun(run, ril)
medians = peerbench.side_by_side(run, {
    "RIL timewarp": ril.word(line, ["path", "st"]),
    "RIL timewarp (rilrun)": rilrun.word(line, ["path", "st"]),
    "numpy anti-diagonal DTW": numpy_warp,
})
length, moves = medians["numpy anti-diagonal DTW"][1]
ours = [int(ril.vector("st.step")[0]), int(ril.vector("st.insert")[0]), int(ril.vector("st.delete")[0])]
rilrun.close()
cost = float(ril.vector("st.len")[0])
peerbench.ratio("timewarp", medians, "RIL timewarp", "numpy anti-diagonal DTW",
                "path cost RIL %.4f / numpy %.4f; steps, inserts, deletes RIL %s / numpy %s" % (
                    cost, length, ours, moves),
                abs(cost - length) <= 1e-4 * abs(length) and list(ours) == list(moves))
