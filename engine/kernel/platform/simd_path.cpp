// The vector path; see simd_path.h.
#include "kernel/platform/simd_path.h"

#include <stdio.h>
#include <stdlib.h>
#include <strings.h>

#include <atomic>

namespace ril {
namespace {

// Settles which vector path the engine runs on. active_simd_path takes the override when one is
// set, else startup_path, which passes RIL_SIMD and machine_simd_path through
// simd_path_of_setting. Settings and overrides are both cut to what the processor has by narrower,
// so no request can select missing instructions.
constexpr simd_path paths[] = {simd_path::scalar, simd_path::avx2, simd_path::avx512};

// -1: RIL_SIMD's choice; else the path set by set_simd_path.
std::atomic<int> path_override{-1};

// Relies on simd_path listing its values from narrowest to widest; a new path has to keep that
// order.
simd_path narrower(simd_path a, simd_path b)
{
    return static_cast<int>(a) < static_cast<int>(b) ? a : b;
}

simd_path startup_path()
{
    // The static is initialised on the first call without an override, so a warning prints at most
    // once and later changes of RIL_SIMD go unnoticed.
    static const simd_path chosen = [] {
        std::string warning;
        const simd_path path = simd_path_of_setting(getenv("RIL_SIMD"), machine_simd_path(), warning);
        if (!warning.empty())
            fprintf(stderr, "%s\n", warning.c_str());
        return path;
    }();
    return chosen;
}

}  // namespace

simd_path machine_simd_path()
{
    // The checks include the system's support of the wider registers.
    static const simd_path widest = [] {
        // AVX2 without FMA counts as scalar, and AVX-512 is reported only where both are present
        // too.
        if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
            return simd_path::scalar;
        return __builtin_cpu_supports("avx512f") ? simd_path::avx512 : simd_path::avx2;
    }();
    return widest;
}

const char *simd_path_name(simd_path path)
{
    switch (path) {
    case simd_path::avx512:
        return "avx512";
    case simd_path::avx2:
        return "avx2";
    default:
        return "scalar";
    }
}

simd_path simd_path_of_setting(const char *text, simd_path machine, std::string &warning)
{
    warning.clear();
    if (!text || !*text)
        return machine;
    for (simd_path path : paths) {
        if (strcasecmp(text, simd_path_name(path)) != 0)
            continue;
        // On an AVX2 machine "avx512" compares 2 > 1, so it warns and yields avx2; "scalar" gives
        // 0 and is taken silently.
        if (static_cast<int>(path) > static_cast<int>(machine))
            warning = std::string("Warning: RIL_SIMD=") + text +
                      " asks for instructions the processor does not have; " + simd_path_name(machine) + " is used";
        return narrower(path, machine);
    }
    warning = std::string("Warning: RIL_SIMD=") + text +
              " is none of avx512, avx2 and scalar; the widest path the processor has is used";
    return machine;
}

simd_path active_simd_path()
{
    const int forced = path_override.load(std::memory_order_relaxed);
    return forced < 0 ? startup_path() : static_cast<simd_path>(forced);
}

void set_simd_path(simd_path path)
{
    path_override.store(static_cast<int>(narrower(path, machine_simd_path())), std::memory_order_relaxed);
}

void reset_simd_path()
{
    path_override.store(-1, std::memory_order_relaxed);
}

}  // namespace ril
