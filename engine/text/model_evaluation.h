// Evaluation of map models by description length, and kernel density: the
// words complexity, difference, viewpd, optacc, kernel, evalkern, modelcomp
// and nclosest. Reports of viewpd, optacc and modelcomp go to stdout.
#pragma once

#include <cstdint>
#include <string>

#include "ril.h"

namespace ril {

struct module_call;
class command_args;

int cmd_complexity(const module_call &call, const command_args &a);
int cmd_difference(const module_call &call, const command_args &a);
int cmd_viewpd(const module_call &call, const command_args &a);
int cmd_optacc(const module_call &call, const command_args &a);
int cmd_kernel(const module_call &call, const command_args &a);
int cmd_evalkern(const module_call &call, const command_args &a);
int cmd_modelcomp(const module_call &call, const command_args &a);
int cmd_nclosest(const module_call &call, const command_args &a);

// Code length of every value of d at accuracy acc, into the float field fout.
int frame_complexity(root_handle root, const char *d, const char *fout, int acc);
// Code length of each record of q as a difference from the one record of p.
int frame_difference(root_handle root, const char *p, const char *q, const char *fout, int acc);

// Ranges, means and variances of data, weights and each layer's residuals;
// histograms into the frames given (null: none).
int view_map_model(root_handle root, const char *som, const char *d, const char *c, const char *dhisto,
                   const char *shisto, const char *rhisto);
// Best bin count of the data and of each layer; som and c may be null.
int optimal_accuracy(root_handle root, const char *som, const char *d, const char *c, const char *fout, int acc,
                     bool files, bool cbook);

struct bin_choice {
    int64_t bins = -1;           // -1: no level tried
    double length = 1e30;
    const char *label = "none!";
};
// The bin count 2^L (L = 1 .. A - 1) whose two-part code of the n values is
// shortest; the fine histogram of 2^A bins is sized here. 0, or -2 when it
// does not fit. With print, one "Pins" block per level on stdout.
int best_bin_count(const float *values, int64_t n, double lo, double hi, int acc, bool cbook, bool print,
                   bin_choice *out);
// count float32 values, little-endian, no header. Failures are reported on
// stderr and are not errors of the command.
void write_vector_file(const float *values, int64_t count, const std::string &name);

double gauss_density(double a, double s, double x);
int make_kernels(root_handle root, const char *d, const char *dout, int nkern);
int evaluate_kernels(root_handle root, const char *f, const char *k, const char *fout);

// Two-part code lengths of the data and of each map layer.
int compare_map_models(root_handle root, const char *som, const char *d, const char *c, const char *pinf,
                       const char *dout, int acc, bool real);
// The nn closest neurons of a layer for each record of d.
int closest_neurons(root_handle root, const char *som, const char *weights, const char *d, const char *cout,
                    const char *dout, int layer, int nn);

}  // namespace ril
