// The matrix kernels' choice of vector registers.
#include "numeric/vector_paths.h"

#include <stdlib.h>
#include <string.h>

namespace ril {
namespace {

vector_path machine_path()
{
    if (__builtin_cpu_supports("avx512f"))
        return vector_path::avx512;
    if (__builtin_cpu_supports("avx2"))
        return vector_path::avx2;
    return vector_path::scalar;
}

// RIL_SIMD's path; avx512 (no narrowing) when it is not set or not known.
vector_path asked_path()
{
    const char *text = getenv("RIL_SIMD");
    if (text && strcmp(text, "scalar") == 0)
        return vector_path::scalar;
    if (text && strcmp(text, "avx2") == 0)
        return vector_path::avx2;
    return vector_path::avx512;
}

vector_path narrower(vector_path a, vector_path b) { return a < b ? a : b; }

vector_path forced = vector_path::avx512;

}  // namespace

vector_path matrix_vector_path()
{
    static const vector_path start = narrower(machine_path(), asked_path());
    return narrower(start, forced);
}

void force_vector_path(vector_path path)
{
    forced = path;
}

}  // namespace ril
