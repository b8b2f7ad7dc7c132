// The vector path: what RIL_SIMD's text chooses on processors of each
// width, and the tests' own choice, which never passes the processor's.
#include <gtest/gtest.h>

#include <string>

#include "kernel/platform/simd_path.h"

namespace ril {
namespace {

// Each row pairs a setting with a processor's widest path. An unset or empty setting takes that
// path silently, and letter case does not matter. The name has to match whole, so a trailing blank
// makes it unknown, and an unknown name falls back to the widest path with a warning.
TEST(SimdPath, SettingNarrowsThePathAndWarnsOfWhatItCannotDo)
{
    const simd_path scalar = simd_path::scalar, avx2 = simd_path::avx2, avx512 = simd_path::avx512;
    const struct {
        const char *text;
        simd_path machine;
        simd_path chosen;
        const char *warning;  // empty: none
    } cases[] = {
        {nullptr, avx512, avx512, ""},
        {"", avx2, avx2, ""},
        {"avx512", avx512, avx512, ""},
        {"avx2", avx512, avx2, ""},
        {"scalar", avx512, scalar, ""},
        {"Scalar", avx2, scalar, ""},
        {"AVX2", avx2, avx2, ""},
        {"scalar", scalar, scalar, ""},
        {"avx512", avx2, avx2,
         "Warning: RIL_SIMD=avx512 asks for instructions the processor does not have; avx2 is used"},
        {"avx2", scalar, scalar,
         "Warning: RIL_SIMD=avx2 asks for instructions the processor does not have; scalar is used"},
        {"sse2", avx512, avx512,
         "Warning: RIL_SIMD=sse2 is none of avx512, avx2 and scalar; the widest path the processor has is used"},
        {"avx2 ", avx2, avx2,
         "Warning: RIL_SIMD=avx2  is none of avx512, avx2 and scalar; the widest path the processor has is used"},
    };
    for (const auto &c : cases) {
        // Starting with old text proves that a call with nothing to warn about empties the string.
        std::string warning = "left over";
        EXPECT_EQ(c.chosen, simd_path_of_setting(c.text, c.machine, warning))
            << (c.text ? c.text : "(not set)") << " on " << simd_path_name(c.machine);
        EXPECT_EQ(c.warning, warning) << (c.text ? c.text : "(not set)");
    }
}

TEST(SimdPath, TestsChooseAtMostTheMachinesPathAndPutTheSettingBack)
{
    const simd_path started = active_simd_path();
    for (simd_path path : {simd_path::avx512, simd_path::avx2, simd_path::scalar}) {
        set_simd_path(path);
        // The smaller of the two wins, which relies on the enumerators rising from scalar to
        // avx512. On an avx2 processor the three requests give avx2, avx2 and scalar.
        const simd_path expected = static_cast<int>(path) < static_cast<int>(machine_simd_path())
                                       ? path
                                       : machine_simd_path();
        EXPECT_EQ(expected, active_simd_path()) << simd_path_name(path);
    }
    // The choice outlives the test, so it is undone here for whatever runs later in the same
    // process.
    reset_simd_path();
    EXPECT_EQ(started, active_simd_path());
}

}  // namespace
}  // namespace ril
