// The end of a run whose invariant broke.
#include "kernel/platform/invariants.h"

#include <cstdio>
#include <cstdlib>

namespace ril {

void invariant_failed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

}  // namespace ril
