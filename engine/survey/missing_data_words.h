// The handlers of the missing-data module's words, grouped by topic. Each
// takes the option texts as the module read them (null when absent), converts
// what it needs and answers 0 or a negative result code.
#pragma once

#include "ril.h"

namespace ril {

// Missing indicators, fills and frame arithmetic (missing_indicators.cpp).
int cmd_bmim(root_handle root, const char *d, const char *dout, const char *md);
int cmd_fmd(root_handle root, const char *d, const char *d2, const char *dout, const char *md);
int cmd_mfbs(root_handle root, const char *d, const char *dout, const char *md, float scalar);
int cmd_aftf(root_handle root, const char *d, const char *d2, const char *dout);
int cmd_cuttoint(root_handle root, const char *d, const char *index);
int cmd_clamp(root_handle root, const char *d, const char *fmin, const char *fmax);
int cmd_datadist(root_handle root, const char *d, const char *d2, const char *fout);
int cmd_mdatadist(root_handle root, const char *d, const char *d2, const char *d3, const char *md,
                  const char *fout);
int cmd_mvalcnt(root_handle root, const char *f, const char *fout, const char *md);
int cmd_cmp(root_handle root, const char *d, const char *d2, const char *md);

// Profile texts and field types (profile_texts.cpp).
int cmd_getprofilestring(root_handle root, const char *d, const char *section, const char *key,
                         const char *out);
int cmd_getprofileint(root_handle root, const char *d, const char *section, const char *key,
                      const char *out);
int cmd_getprofilefloat(root_handle root, const char *d, const char *section, const char *key,
                        const char *out);
int cmd_getfieldtype(root_handle root, const char *d, const char *index, const char *out);

// Series and row statistics (series_statistics.cpp).
int cmd_calcsumfunc(root_handle root, const char *f, const char *fout, const char *n);
int cmd_rowstat(root_handle root, const char *d, const char *fout, const char *statfunc);
int cmd_calcsr(root_handle root, const char *f, const char *fout);
int cmd_grad1d(root_handle root, const char *fx, const char *fy, const char *fout);
int cmd_times(root_handle root, const char *dout);

// Class data from prototypes (prototype_classes.cpp).
int cmd_bmpcl(root_handle root, const char *d, const char *d2, const char *cout, const char *md);
int cmd_accl(root_handle root, const char *d, const char *d2, const char *c, const char *cout,
             const char *minhits, const char *md);

// Class data from class data, trees and missing values (class_building.cpp).
int cmd_attchcldat(root_handle root, const char *c1, const char *c2, const char *cout,
                   const char *offset);
int cmd_pickhl(root_handle root, const char *d, const char *dout, const char *c,
               const char *clvis, const char *cout, const char *depth);
int cmd_build_svcld(root_handle root, const char *d, const char *cout, const char *clout,
                    const char *md);

// Edit rules (edit_rules.cpp).
int cmd_editrules(root_handle root, const char *d, const char *erd, const char *dout,
                  const char *md, const char *edit, const char *fout, const char *fout2,
                  const char *dataout);

// Category coding (category_hashing.cpp, category_decoding.cpp,
// ordinal_smoothing.cpp). debin's mode is 1 for the random draw (-prc 1), else 0.
int cmd_hashbin(root_handle root, const char *tablesize, const char *d, const char *dout,
                const char *fout, const char *md, const char *remove, const char *a,
                const char *h, const char *threshold);
int cmd_debin(root_handle root, const char *d, const char *f, const char *d2, int mode);
int cmd_sord(root_handle root, const char *d, const char *md, const char *v);

// Normal model, regression and distribution distance
// (distribution_distance.cpp, linear_regression.cpp, normal_draws.cpp,
// normal_imputation.cpp). stochastic is the value
// of "-stochastic" or "-STOCHASTIC", whichever came last (null when absent).
int cmd_ksdist(root_handle root, const char *f1, const char *f2, const char *w1, const char *w2,
               const char *fout);
int cmd_linreg(root_handle root, const char *operand, const char *fin, const char *fout,
               const char *d, const char *iterations, const char *epsilon);
int cmd_gennorm(root_handle root, const char *dout, const char *f, const char *lmat,
                const char *count);
int cmd_chol(root_handle root, const char *imat, const char *omat);
int cmd_imputenorm(root_handle root, const char *d, const char *f, const char *covmat,
                   const char *md, const char *dout, const char *stochastic);

}  // namespace ril
