// The end of a run whose invariant broke.
#include "core/invariants.h"

#include <cstdio>
#include <cstdlib>

void ShellInvariantFailed(const char *Condition, const char *File, int Line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", File, Line, Condition);
    std::abort();
}
