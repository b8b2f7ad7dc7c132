// The handlers of the data command module's words, grouped by topic. Each
// reads its option values from a data_args record (data_module.h) and answers
// 0 or a negative result code. Each topic defines its handlers in its own
// source file.
#pragma once

#include "data/data_module.h"

namespace ril {

// Field statistics and quantiles. fldstat reads its own options.
int run_fldstat(root_handle root, const data_args &args);
int run_fldmin(root_handle root, const data_args &args);
int run_fldmax(root_handle root, const data_args &args);
int run_fldsum(root_handle root, const data_args &args);
int run_fldavg(root_handle root, const data_args &args);
int run_fldvar(root_handle root, const data_args &args);
int run_flddev(root_handle root, const data_args &args);
int run_fldquar(root_handle root, const data_args &args);
int run_cmpquar(root_handle root, const data_args &args);

// Class statistics. clstat reads its own options. cldinsec, cldunion and
// clddiff share run_cldata_set; args.operation() is 0, 1 or 2.
int run_clstat(root_handle root, const data_args &args);
int run_clname(root_handle root, const data_args &args);
int run_clmin(root_handle root, const data_args &args);
int run_clmax(root_handle root, const data_args &args);
int run_clsum(root_handle root, const data_args &args);
int run_clavg(root_handle root, const data_args &args);
int run_clvar(root_handle root, const data_args &args);
int run_cladev(root_handle root, const data_args &args);
int run_clkey(root_handle root, const data_args &args);
int run_clhits(root_handle root, const data_args &args);
int run_clquar(root_handle root, const data_args &args);
int run_cldata_set(root_handle root, const data_args &args);

// Preprocessing, memberships and location codes. prepro reads its own options.
int run_prepro(root_handle root, const data_args &args);
int run_equ(root_handle root, const data_args &args);
int run_norm(root_handle root, const data_args &args);
int run_noise(root_handle root, const data_args &args);
int run_grpms(root_handle root, const data_args &args);
int run_loccode(root_handle root, const data_args &args);
int run_lcode2bin(root_handle root, const data_args &args);
int run_sums2prob(root_handle root, const data_args &args);

// Distance tables.
int run_cldist(root_handle root, const data_args &args);
int run_dist(root_handle root, const data_args &args);

// Expression and record-selection commands.
int run_expr(root_handle root, const data_args &args);
int run_selrec(root_handle root, const data_args &args);

// Joins, uniqueness and sorting (joins.cpp).
int run_sort(root_handle root, const data_args &args);
int run_ijoin(root_handle root, const data_args &args);
int run_join(root_handle root, const data_args &args);
int run_joinind(root_handle root, const data_args &args);
int run_uniq(root_handle root, const data_args &args);

// Class-data operations. clinsec, clunion and cldiff share run_class_set;
// args.operation() is 0, 1 or 2.
int run_class_set(root_handle root, const data_args &args);
int run_selcl(root_handle root, const data_args &args);
int run_addcld(root_handle root, const data_args &args);
int run_addcl(root_handle root, const data_args &args);
int run_updcl(root_handle root, const data_args &args);
int run_shftcld(root_handle root, const data_args &args);
int run_mergecld(root_handle root, const data_args &args);
int run_findcl(root_handle root, const data_args &args);
int run_uniqcl(root_handle root, const data_args &args);
int run_cpcld(root_handle root, const data_args &args);
int run_cpcl(root_handle root, const data_args &args);
int run_selcld(root_handle root, const data_args &args);

// Generated, appended and time data. gen finds its kind and two numbers in
// args.positional(0..2).
int run_serie(root_handle root, const data_args &args);
int run_gen(root_handle root, const data_args &args);
int run_attchdat(root_handle root, const data_args &args);
int run_time2sec(root_handle root, const data_args &args);
int run_sec2time(root_handle root, const data_args &args);
int run_fnoise(root_handle root, const data_args &args);

// Class data against data frames.
int run_cldind(root_handle root, const data_args &args);
int run_clcomb(root_handle root, const data_args &args);
int run_pickrec(root_handle root, const data_args &args);
int run_bin(root_handle root, const data_args &args);
int run_bmucl(root_handle root, const data_args &args);

// Macro-driven evaluation.
int run_evalrecs(root_handle root, const data_args &args);
int run_evalcld(root_handle root, const data_args &args);
int run_gagrps(root_handle root, const data_args &args);

// Histograms, sequences and record scaling.
int run_clhisto(root_handle root, const data_args &args);
int run_fldhisto(root_handle root, const data_args &args);
int run_selseq(root_handle root, const data_args &args);
int run_concseq(root_handle root, const data_args &args);
int run_equrec(root_handle root, const data_args &args);
int run_mixseq(root_handle root, const data_args &args);
int run_compact(root_handle root, const data_args &args);

// Missing-data correction from the nearest record.
int run_msd(root_handle root, const data_args &args);
int run_msdbycen(root_handle root, const data_args &args);

// Rule trees.
int run_grp2rt(root_handle root, const data_args &args);
int run_rt2text(root_handle root, const data_args &args);

}  // namespace ril
