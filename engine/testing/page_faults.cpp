/*
 * Reads a running total from getrusage, so a test compares two readings taken on the same thread.
 */
#include "testing/page_faults.h"

#include <sys/resource.h>

namespace ril {

long thread_minor_faults()
{
    struct rusage usage = {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

}  // namespace ril
