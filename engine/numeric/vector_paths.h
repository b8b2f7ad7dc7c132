// Which vector registers the matrix kernels (matrix_product.cpp,
// qr_kernels.cpp) use: AVX-512, AVX2 or the SSE2 every x86-64 has. Every path
// does per lane what the plain loops do, in the same order, so all paths give
// the same results to the bit; a narrower path is there to be tested and
// timed on any machine.
#pragma once

namespace ril {

enum class vector_path { scalar, avx2, avx512 };

// The widest path the machine has, narrowed by the environment variable
// RIL_SIMD ("avx512", "avx2" or "scalar", read once), or by
// force_vector_path.
vector_path matrix_vector_path();

// Tests: use this path (or the widest the machine has, if narrower) until
// the next call; vector_path::avx512 gives the default back.
void force_vector_path(vector_path path);

}  // namespace ril
