// Handlers of the data command module that are not written yet: each runs
// after the full option check and answers -999 "Not implemented yet". When a
// topic lands, delete its lines here and define the handlers in the topic's
// own source file (data_words.h declares them).
#include "data/data_words.h"

namespace ril {

// Preprocessing, memberships and location codes.
int run_prepro(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_equ(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_norm(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_noise(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_grpms(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_loccode(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_lcode2bin(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_sums2prob(root_handle root, const data_args &args) { return data_pending(root, args); }

// Distance tables.
int run_cldist(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_dist(root_handle root, const data_args &args) { return data_pending(root, args); }

// Generated, appended and time data.
int run_serie(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_gen(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_attchdat(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_time2sec(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_sec2time(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_fnoise(root_handle root, const data_args &args) { return data_pending(root, args); }

// Histograms, sequences and record scaling.
int run_clhisto(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_fldhisto(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_selseq(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_concseq(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_equrec(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_mixseq(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_compact(root_handle root, const data_args &args) { return data_pending(root, args); }

// Missing-data correction from the nearest record.
int run_msd(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_msdbycen(root_handle root, const data_args &args) { return data_pending(root, args); }

// Rule trees.
int run_grp2rt(root_handle root, const data_args &args) { return data_pending(root, args); }
int run_rt2text(root_handle root, const data_args &args) { return data_pending(root, args); }

}  // namespace ril
