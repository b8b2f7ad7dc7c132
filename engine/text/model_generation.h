// The most typical sequences of a transition model: from the start marker,
// always the most probable next symbol (the lowest on a tie); each transition
// taken is damped to (1 - p) p, so later sequences take other paths, and the
// damping carries over from one sequence to the next. As many sequences as
// start transitions above half the largest one; at most 63 symbols each.
#pragma once

#include "ril.h"

namespace ril {

// Longest generated string or code sequence.
constexpr int max_generated_length = 63;
// A best value not above this ends a sequence.
constexpr float smallest_step = 0.001f;

// "prob2str": strings from a "textprob" model d (32 float fields of 32
// records) into the new string field fout. Before each string the table's
// summary goes to stdout. The end symbol is allowed only past (avg + 1) / 2
// letters and appends a blank. 0, -104, -118, -203, -209, -210, -2,
// insertion codes.
int model_to_strings(root_handle root, const char *d, const char *fout, int avg);

// "3d2str": strings from a "text3dprob" model d (1024 float fields
// "fIIJJ" of 32 records); no trailing blank, nothing printed. -209 also for
// a field name that is not "f" and two two-digit numbers of 0..31.
int model_3d_to_strings(root_handle root, const char *d, const char *fout);

// "pd2cld": code sequences from a "condprob" model d (K float fields of at
// least K records, K the first field's record count) into the new class
// data cout, one class "%d" of codes per sequence. The end code K - 1 is
// allowed only past (avg + 1) / 2 codes.
int model_to_classes(root_handle root, const char *d, const char *cout, int avg);

}  // namespace ril
