// The loops of a perceptron's layers that run in vector registers: the
// sigmoid of every neuron, the net inputs from weights laid out input by
// input, and the gradient sums of a record pass. Each comes in the vector
// path the engine runs (kernel/platform/simd_path.h: AVX-512, AVX2 or the
// SSE2 of every x86-64); every lane does what the plain loop does for its
// value, the same operations in the same order with no fused multiply-add,
// so every path gives the same bits.
#pragma once

namespace ril {

// e^r for the sigmoid, within a few units in the last place of a double
// (what the sigmoid's rounding to float does not see), for r from -708 to
// 701; below -708 0, a NaN stays NaN.
double sigmoid_exp(double r);

// out[j] = sigmoid_activation(net[j]) for j < n.
void sigmoid_lanes(const float *net, float *out, int n);

// Weights input by input: value k of neuron j at by_input[k * n + j], the
// bias as input m. net[j] = in[0] w(0, j) + ... + in[m-1] w(m-1, j) + w(m, j),
// added from 0 in that order.
void net_input_lanes(const float *in, const float *by_input, int n, int m, float *net);

// The gradient sums of one record, laid out as by_input:
// sums(k, j) += d[j] * in[k] / records, sums(m, j) += d[j] / records.
void gradient_term_lanes(float *sums, const float *d, const float *in, int n, int m, float records);

}  // namespace ril
