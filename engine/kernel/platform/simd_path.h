// Which vector instructions the engine's fast paths use: the widest the
// processor has of AVX-512 (AVX-512F), AVX2 with FMA and the SSE2 every
// x86-64 has ("scalar"), or a narrower one named by the environment variable
// RIL_SIMD ("avx512", "avx2" or "scalar", any case), read once. A name the
// processor has no instructions for, or an unknown one, prints a warning
// line on standard error and leaves the widest path. The paths give the same
// results; the narrower ones are there so that each can be tested and timed
// on any machine.
#pragma once

#include <string>

namespace ril {

enum class simd_path { scalar, avx2, avx512 };

simd_path active_simd_path();
// The widest path the processor has.
simd_path machine_simd_path();
// "scalar", "avx2", "avx512".
const char *simd_path_name(simd_path path);

// The path RIL_SIMD's text (null: not set) chooses on a processor whose
// widest path is `machine`; warning gets the line to print (empty when
// there is nothing to warn of).
simd_path simd_path_of_setting(const char *text, simd_path machine, std::string &warning);

// For tests and benchmarks: `path`, or the machine's widest when that is
// narrower, in place of RIL_SIMD's choice until reset_simd_path.
void set_simd_path(simd_path path);
void reset_simd_path();

}  // namespace ril
