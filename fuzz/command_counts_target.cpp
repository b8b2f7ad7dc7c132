// Single command lines as command_line runs them, with every count let
// through however large, under the fuzz host's request limit of 64 MB: a
// word that makes what a typed count asks for without the request limit
// shows as an allocation above the fuzzer's -malloc_limit_mb (2048, set by
// fuzz.sh) or as a time-out. Only counts that set how long a word runs
// (epochs, sweeps, passes: the table in command_prelude.cpp) are kept below
// their bounds, and networks that fit the limit but take minutes to train
// are skipped.
#include <string>

#include "command_prelude.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    std::string line(reinterpret_cast<const char *>(data), size);
    if (!line_allowed(line) || types_a_long_run(line))
        return 0;
    run_after_prelude(line);
    return 0;
}
