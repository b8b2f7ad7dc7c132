// The handlers of the data command module's words, grouped by topic. Each
// reads its option values from the command_args record the module's reader
// filled (data_module.h) and answers 0 or a negative result code. Each topic
// defines its handlers in its own source file.
#pragma once

#include "data/data_module.h"

namespace ril {

// Field statistics and quantiles.
int cmd_fldstat(const module_call &call, const command_args &a);
int cmd_fldmin(const module_call &call, const command_args &a);
int cmd_fldmax(const module_call &call, const command_args &a);
int cmd_fldsum(const module_call &call, const command_args &a);
int cmd_fldavg(const module_call &call, const command_args &a);
int cmd_fldvar(const module_call &call, const command_args &a);
int cmd_flddev(const module_call &call, const command_args &a);
int cmd_fldquar(const module_call &call, const command_args &a);
int cmd_cmpquar(const module_call &call, const command_args &a);

// Class statistics. cldinsec, cldunion and clddiff share cmd_cldinsec;
// a.operation() is 0, 1 or 2.
int cmd_clstat(const module_call &call, const command_args &a);
int cmd_clname(const module_call &call, const command_args &a);
int cmd_clmin(const module_call &call, const command_args &a);
int cmd_clmax(const module_call &call, const command_args &a);
int cmd_clsum(const module_call &call, const command_args &a);
int cmd_clavg(const module_call &call, const command_args &a);
int cmd_clvar(const module_call &call, const command_args &a);
int cmd_cladev(const module_call &call, const command_args &a);
int cmd_clkey(const module_call &call, const command_args &a);
int cmd_clhits(const module_call &call, const command_args &a);
int cmd_clquar(const module_call &call, const command_args &a);
int cmd_cldinsec(const module_call &call, const command_args &a);

// Preprocessing, memberships and location codes.
int cmd_prepro(const module_call &call, const command_args &a);
int cmd_equ(const module_call &call, const command_args &a);
int cmd_norm(const module_call &call, const command_args &a);
int cmd_noise(const module_call &call, const command_args &a);
int cmd_grpms(const module_call &call, const command_args &a);
int cmd_loccode(const module_call &call, const command_args &a);
int cmd_lcode2bin(const module_call &call, const command_args &a);
int cmd_sums2prob(const module_call &call, const command_args &a);

// Distance tables.
int cmd_cldist(const module_call &call, const command_args &a);
int cmd_dist(const module_call &call, const command_args &a);

// Expression and record-selection commands.
int cmd_expr(const module_call &call, const command_args &a);
int cmd_selrec(const module_call &call, const command_args &a);

// Joins, uniqueness and sorting (joins.cpp).
int cmd_sort(const module_call &call, const command_args &a);
int cmd_ijoin(const module_call &call, const command_args &a);
int cmd_join(const module_call &call, const command_args &a);
int cmd_joinind(const module_call &call, const command_args &a);
int cmd_uniq(const module_call &call, const command_args &a);

// Class-data operations. clinsec, clunion and cldiff share cmd_clinsec;
// a.operation() is 0, 1 or 2.
int cmd_clinsec(const module_call &call, const command_args &a);
int cmd_selcl(const module_call &call, const command_args &a);
int cmd_addcld(const module_call &call, const command_args &a);
int cmd_addcl(const module_call &call, const command_args &a);
int cmd_updcl(const module_call &call, const command_args &a);
int cmd_shftcld(const module_call &call, const command_args &a);
int cmd_mergecld(const module_call &call, const command_args &a);
int cmd_findcl(const module_call &call, const command_args &a);
int cmd_uniqcl(const module_call &call, const command_args &a);
int cmd_cpcld(const module_call &call, const command_args &a);
int cmd_cpcl(const module_call &call, const command_args &a);
int cmd_selcld(const module_call &call, const command_args &a);

// Generated, appended and time data. gen finds its kind and two numbers in
// a.positional(0..2).
int cmd_serie(const module_call &call, const command_args &a);
int cmd_gen(const module_call &call, const command_args &a);
int cmd_attchdat(const module_call &call, const command_args &a);
int cmd_time2sec(const module_call &call, const command_args &a);
int cmd_sec2time(const module_call &call, const command_args &a);
int cmd_fnoise(const module_call &call, const command_args &a);

// Class data against data frames.
int cmd_cldind(const module_call &call, const command_args &a);
int cmd_clcomb(const module_call &call, const command_args &a);
int cmd_pickrec(const module_call &call, const command_args &a);
int cmd_bin(const module_call &call, const command_args &a);
int cmd_bmucl(const module_call &call, const command_args &a);

// Macro-driven evaluation.
int cmd_evalrecs(const module_call &call, const command_args &a);
int cmd_evalcld(const module_call &call, const command_args &a);
int cmd_gagrps(const module_call &call, const command_args &a);

// Histograms, sequences and record scaling.
int cmd_clhisto(const module_call &call, const command_args &a);
int cmd_fldhisto(const module_call &call, const command_args &a);
int cmd_selseq(const module_call &call, const command_args &a);
int cmd_concseq(const module_call &call, const command_args &a);
int cmd_equrec(const module_call &call, const command_args &a);
int cmd_mixseq(const module_call &call, const command_args &a);
int cmd_compact(const module_call &call, const command_args &a);

// Missing-data correction from the nearest record.
int cmd_msd(const module_call &call, const command_args &a);
int cmd_msdbycen(const module_call &call, const command_args &a);

// Rule trees.
int cmd_grp2rt(const module_call &call, const command_args &a);
int cmd_rt2text(const module_call &call, const command_args &a);

}  // namespace ril
