// The data words answer -2 for an allocation that fails anywhere below them:
// no exception leaves the module.
#pragma once

#include <new>

#include "ril.h"

namespace ril {

// run() (0 or a negative code), or ERR_NO_MEMORY when it runs out of memory.
template <class Run>
int guarded(Run run)
{
    try {
        return run();
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
}

}  // namespace ril
