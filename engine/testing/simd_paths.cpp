// Every vector path in turn; see simd_paths.h.
#include "testing/simd_paths.h"

namespace ril {

void on_every_simd_path(const std::function<void(simd_path path)> &run)
{
    for (simd_path path : {simd_path::scalar, simd_path::avx2, simd_path::avx512}) {
        // Relies on simd_path's values rising with width: a machine whose widest path is avx2 runs
        // scalar and avx2, then stops here.
        if (static_cast<int>(path) > static_cast<int>(machine_simd_path()))
            break;
        set_simd_path(path);
        run(path);
    }
    reset_simd_path();
}

std::string on_path(simd_path path)
{
    return std::string("on the ") + simd_path_name(path) + " path";
}

}  // namespace ril
