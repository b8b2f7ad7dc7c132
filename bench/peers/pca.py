#!/usr/bin/python3
"""Principal components and the singular value decomposition of 10^5
records of 50 fields (float32).

The scores: `covar` + `pca` + `maplin` (the covariance, its eigenvectors and
each record's coordinates on them) against scikit-learn's
PCA().fit_transform on the same float32 array. maplin multiplies the records
as they are, scikit-learn centres them first: the engine's scores are
compared with scikit-learn's plus the mean's coordinates.

The decomposition: `svd` of the 10^5 x 50 matrix entry (made once by
data2mat), and data2mat + svd from the data frame, against
numpy.linalg.svd(full_matrices=False) of the float32 array, and
scipy.linalg.svd (LAPACK's gesdd, as scikit-learn's PCA calls it) beside.

Agreement, each side against a reference in double (numpy's eigh of the
covariance, numpy's svd of the array in double): the eigenvalues and
singular values (largest difference over the largest value) and the vectors
up to their sign (largest angle); the engine's axes within 0.01 rad of the
peer's; maplin's products against the records times the engine's own axes
in double; for svd also how well U W V' gives the matrix back and how
orthonormal U is. The scores' typical difference from scikit-learn's is
printed: the engine's covariance sums in float, so its smallest axes stand
about 1e-3 rad off, scikit-learn's 1e-5."""

import peerbench

run = peerbench.start("PCA scores (covar + pca + maplin) and svd, 10^5 x 50")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")
decomposition = peerbench.peer("python3-sklearn", "sklearn.decomposition")
linalg = peerbench.peer("python3-scipy", "scipy.linalg")

records = 10000 if run.quick else 100000
fields = 50
rng = np.random.default_rng(17)
# Independent fields of spread 1 down to 0.05 (no two alike, so every
# component is well defined up to its sign), turned by a random rotation
# and moved off the origin.
spread = np.geomspace(1.0, 0.05, fields)
rotation = np.linalg.qr(rng.normal(size=(fields, fields)))[0]
x = ((rng.normal(size=(records, fields)) * spread) @ rotation + rng.uniform(-2.0, 2.0, fields)).astype(np.float32)

ril = peerbench.Engine(run)
ril.put_fields("d", [("f%d" % f, x[:, f]) for f in range(fields)])
ril.setup("data2mat -d d -mout A")
scores_lines = ["covar -d d -dout cov", "pca -d cov -dout axes", "maplin -d d -dout scores -m axes"]
svd_line = "svd -m A -u U -w W -v V"
route_lines = ["data2mat -d d -mout B", "svd -m B -u UB -w WB -v VB"]


def ril_lines(lines, outputs):
    def side():
        for line in lines:
            ril.run(line)
    side.prepare = lambda: ril.drop(*outputs)
    return side


def largest_angle(ours, theirs):
    """The largest angle (radians, for small angles) between matching
    columns, whatever their signs: |a -+ b| of the unit columns, in double."""
    ours = np.asarray(ours, dtype=np.float64)
    theirs = np.asarray(theirs, dtype=np.float64)
    ours = ours / np.linalg.norm(ours, axis=0)
    theirs = theirs / np.linalg.norm(theirs, axis=0)
    signs = np.sign(np.sum(ours * theirs, axis=0))
    return float(np.max(np.linalg.norm(ours * signs - theirs, axis=0)))


def reconstruction_error(u, s, vt):
    a = x.astype(np.float64)
    return float(np.linalg.norm(a - (u.astype(np.float64) * s) @ vt.astype(np.float64)) / np.linalg.norm(a))


rilrun = peerbench.Rilrun(run, ril)

print("scores:")
medians = peerbench.side_by_side(run, {
    "RIL covar + pca + maplin": ril_lines(scores_lines, ["cov", "axes", "scores"]),
    "RIL covar + pca + maplin (rilrun)": rilrun.word(scores_lines, ["cov", "axes", "scores"]),
    "sklearn PCA fit_transform": (lambda: (lambda m: (m, m.fit_transform(x)))(decomposition.PCA()))
    if decomposition else None,
})
if decomposition:
    model, theirs = medians["sklearn PCA fit_transform"][1]
    axes = np.stack([ril.vector("axes.f%d" % f) for f in range(fields)], axis=1)  # a component a row
    ril.run("pca -d cov -dout eigens -e")
    values = ril.vector("eigens.eigens")
    scores = np.stack([ril.vector("scores.%d" % c) for c in range(fields)], axis=1).astype(np.float64)
    # The reference: the covariance's eigen-decomposition in double.
    reference_values, reference_axes = np.linalg.eigh(np.cov(x.astype(np.float64), rowvar=False))
    reference_values, reference_axes = reference_values[::-1], reference_axes[:, ::-1]
    value_gap = peerbench.max_relative_difference(values, reference_values)
    their_value_gap = peerbench.max_relative_difference(model.explained_variance_, reference_values)
    angle = largest_angle(axes.T, reference_axes)
    their_angle = largest_angle(model.components_.T, reference_axes)
    apart = largest_angle(axes.T, model.components_.T)
    # maplin's products: the engine's scores against the records times its
    # own axes in double.
    product_gap = peerbench.max_relative_difference(scores, x.astype(np.float64) @ axes.T.astype(np.float64))
    # scikit-learn's scores plus the mean's coordinates are the records' own.
    signs = np.sign(np.sum(axes * model.components_, axis=1))
    their_scores = (theirs + model.mean_ @ model.components_.T) * signs
    score_gap = peerbench.rms_relative_difference(scores, their_scores)
    agreement = ("against the double reference: eigenvalues RIL %.1e sklearn %.1e, axes RIL %.1e sklearn %.1e rad; "
                 "RIL and sklearn axes %.1e rad apart, scores %.1e; maplin's products %.1e" % (
                     value_gap, their_value_gap, angle, their_angle, apart, score_gap, product_gap))
    peerbench.ratio("PCA scores", medians, "RIL covar + pca + maplin", "sklearn PCA fit_transform", agreement,
                    value_gap < 1e-4 and angle < 1e-2 and apart < 1e-2 and product_gap < 1e-5)

print("svd:")
medians = peerbench.side_by_side(run, {
    "RIL svd": ril.word(svd_line, ["U", "W", "V"]),
    "RIL svd (rilrun)": rilrun.word(svd_line, ["U", "W", "V"]),
    "RIL data2mat + svd": ril_lines(route_lines, ["B", "UB", "WB", "VB"]),
    "RIL data2mat + svd (rilrun)": rilrun.word(route_lines, ["B", "UB", "WB", "VB"]),
    "numpy.linalg.svd": lambda: np.linalg.svd(x, full_matrices=False),
    "scipy.linalg.svd": (lambda: linalg.svd(x, full_matrices=False)) if linalg else None,
})
rilrun.close()
reference_u, reference_s, reference_vt = np.linalg.svd(x.astype(np.float64), full_matrices=False)
ours_u, ours_v = ril.matrix("U"), ril.matrix("V")
ours_s = np.diag(ril.matrix("W"))
value_gap = peerbench.max_relative_difference(ours_s, reference_s)
angle = max(largest_angle(ours_u, reference_u), largest_angle(ours_v, reference_vt.T))
ours_error = reconstruction_error(ours_u, ours_s, ours_v.T)
orthogonality = float(np.max(np.abs(ours_u.T.astype(np.float64) @ ours_u - np.eye(fields))))
for peer_name in ("numpy.linalg.svd", "scipy.linalg.svd"):
    if peer_name not in medians:
        continue
    u, s, vt = medians[peer_name][1]
    their_value_gap = peerbench.max_relative_difference(s, reference_s)
    their_angle = max(largest_angle(u, reference_u), largest_angle(vt.T, reference_vt.T))
    apart = max(largest_angle(ours_u, u), largest_angle(ours_v, vt.T))
    agreement = ("against the double reference: singular values RIL %.1e peer %.1e, vectors RIL %.1e peer %.1e rad; "
                 "RIL and peer vectors %.1e rad apart; |A - U W V'| / |A| RIL %.1e peer %.1e; RIL |U'U - I| %.1e" % (
                     value_gap, their_value_gap, angle, their_angle, apart, ours_error, reconstruction_error(u, s, vt),
                     orthogonality))
    agrees = value_gap < 1e-6 and angle < 1e-4 and apart < 1e-2 and ours_error < 1e-6 and orthogonality < 1e-6
    peerbench.ratio("svd", medians, "RIL svd", peer_name, agreement, agrees)
    peerbench.ratio("data2mat + svd", medians, "RIL data2mat + svd", peer_name, agreement, agrees)
