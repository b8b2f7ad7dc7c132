#!/usr/bin/python3
"""Delaunay triangles and Voronoi diagram of 10^5 random sites in the plane:
`imvoronoi -t` (the triangles) and `imvoronoi` (the finite edges and their
vertices), from the sites' fields to the output frames, against
scipy.spatial.Delaunay and scipy.spatial.Voronoi from the same array.

Agreement: the Delaunay edges as sets of site pairs must be the same (the
sites are in general position); for the Voronoi diagram the finite edges
and vertices are counted on both sides."""

import peerbench

run = peerbench.start("Delaunay / Voronoi of 10^5 sites (imvoronoi)")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
spatial = peerbench.peer("python3-scipy", "scipy.spatial")

sites = 10000 if run.quick else 100000
points = np.random.default_rng(8).uniform(0.0, 1000.0, size=(sites, 2)).astype(np.float32)
points = np.unique(points, axis=0)
np.random.default_rng(9).shuffle(points)
p64 = points.astype(np.float64)

ril = peerbench.Engine(run)
ril.put_fields("s", [("x", points[:, 0]), ("y", points[:, 1])])


def edge_set(a, b):
    low, high = np.minimum(a, b).astype(np.int64), np.maximum(a, b).astype(np.int64)
    return set((low * len(points) + high).tolist())


rilrun = peerbench.Rilrun(run, ril)
medians = peerbench.side_by_side(run, {
    "RIL imvoronoi -t": ril.word("imvoronoi -d s -dout tri -t", ["tri"]),
    "RIL imvoronoi -t (rilrun)": rilrun.word("imvoronoi -d s -dout tri -t", ["tri"]),
    "scipy Delaunay": (lambda: spatial.Delaunay(p64)) if spatial else None,
})
if spatial:
    tri = medians["scipy Delaunay"][1].simplices
    theirs = edge_set(np.concatenate([tri[:, 0], tri[:, 1], tri[:, 2]]),
                      np.concatenate([tri[:, 1], tri[:, 2], tri[:, 0]]))
    ours = edge_set(ril.vector("tri.v1"), ril.vector("tri.v2"))
    peerbench.ratio("delaunay", medians, "RIL imvoronoi -t", "scipy Delaunay",
                    "%d sites, Delaunay edges identical: %s (%d / %d)" % (
                        len(points), ours == theirs, len(ours), len(theirs)), ours == theirs)

medians = peerbench.side_by_side(run, {
    "RIL imvoronoi": ril.word("imvoronoi -d s -dout ve -dout2 vv", ["ve", "vv"]),
    "RIL imvoronoi (rilrun)": rilrun.word("imvoronoi -d s -dout ve -dout2 vv", ["ve", "vv"]),
    "scipy Voronoi": (lambda: spatial.Voronoi(p64)) if spatial else None,
})
if spatial:
    v = medians["scipy Voronoi"][1]
    ridges = np.array(v.ridge_vertices)
    finite = int(np.count_nonzero((ridges >= 0).all(axis=1)))
    used = np.unique(ridges[(ridges >= 0).all(axis=1)])
    edges, vertices = len(ril.vector("ve.v1")), len(ril.vector("vv.x"))
    peerbench.ratio("voronoi", medians, "RIL imvoronoi", "scipy Voronoi",
                    "finite edges RIL %d / scipy %d, their vertices RIL %d / scipy %d" % (
                        edges, finite, vertices, len(used)), edges == finite and vertices == len(used))
rilrun.close()
