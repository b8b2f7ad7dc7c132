// Subnormal numbers (floats below 2^-126 in size, doubles below 2^-1022)
// take the processor many times the time of normal ones. A scope that
// flushes them to zero in this thread's vector arithmetic (SSE, AVX): a
// result too small for a normal number is 0, and such a number read as an
// input counts as 0, until the scope ends and the mode before it is back.
// The perceptron's epochs run in one, so that saturated neurons, whose
// outputs and gradients shrink towards 0, cost no more than any others.
#pragma once

#include <xmmintrin.h>

namespace ril {

// Flush-to-zero (results) and denormals-are-zero (inputs) in MXCSR.
constexpr unsigned flushed_denormal_bits = 0x8000u | 0x0040u;

class flushed_denormals {
public:
    flushed_denormals();
    ~flushed_denormals();
    flushed_denormals(const flushed_denormals &) = delete;
    flushed_denormals &operator=(const flushed_denormals &) = delete;

private:
    unsigned saved_;
};

// Whether this thread flushes them now (read where the vector loops need
// it, once a call: inline).
inline bool denormals_flushed()
{
    return (_mm_getcsr() & flushed_denormal_bits) == flushed_denormal_bits;
}

}  // namespace ril
