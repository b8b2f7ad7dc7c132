// Command words built on the covariance, the Jacobi eigen-decomposition and
// plain matrix products: covar, pca and maplin of the conversion module,
// whitening of the projection module. Each reads its options from the raw
// line (method_options.h).
#pragma once

#include "methods/family/method_family.h"

namespace ril {

// covar -d F -dout C: the covariance of F's fields, row i in field i (named
// like F's field i).
int cmd_covar(const method_call &call);
// pca -d C -dout P [-e] [-ev] [-dim n]: the eigenvectors of a square
// symmetric frame, one record each, strongest first, and with -e their
// eigenvalues in "eigens".
int cmd_pca(const method_call &call);
// maplin -d X -dout R -m M: each record of X multiplied by the matrix whose
// rows are M's records; fields "0" ... "p-1".
int cmd_maplin(const method_call &call);
// whitening -d X -dout W: the records centred, turned onto the covariance's
// axes and scaled to unit variance; fields "0" ... "m-1".
int cmd_whitening(const method_call &call);

}  // namespace ril
