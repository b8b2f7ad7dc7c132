// Single command lines through the executor (substitution, tokens,
// expressions, every module of the chain) after the fixed prelude of
// command_prelude.h. Lines that could leave the scratch folder, change
// directory or loop for as long as they are told are skipped: those are the
// user's to ask for, not faults. So are options given a count of a million
// or more as the readers take it ("sammon ... -imax 20005000x" iterates that
// often) and networks that take minutes to train: this target looks for
// faults in what the words do, and leaves the memory large counts ask for
// to command_counts.
#include <string>

#include "command_prelude.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    std::string line(reinterpret_cast<const char *>(data), size);
    if (!line_allowed(line) || types_a_large_count(line) || types_a_long_run(line))
        return 0;
    run_after_prelude(line);
    return 0;
}
