/*
 * Decides whether a request of count items fits a byte limit: the one set, or else an eighth of
 * physical memory, measured once.
 */
#include "kernel/platform/memory_limit.h"

#include <unistd.h>

#include "ril.h"

namespace ril {
namespace {

double set_limit = 0;

double eighth_of_physical_memory()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0)
        return 1u << 30;  // unknown: a gigabyte
    return static_cast<double>(pages) * static_cast<double>(page_size) / 8;
}

}  // namespace

double request_limit()
{
    static const double machine = eighth_of_physical_memory();
    return set_limit > 0 ? set_limit : machine;
}

void set_request_limit(double bytes)
{
    // Zero or less brings back the machine's limit.
    set_limit = bytes > 0 ? bytes : 0;
}

bool request_fits(double count, double item_bytes)
{
    // The product is taken in double, so huge counts cannot wrap round to a small size.
    return count >= 0 && item_bytes >= 0 && count * item_bytes <= request_limit();
}

int check_request(double count, double item_bytes)
{
    return request_fits(count, item_bytes) ? 0 : ERR_NO_MEMORY;
}

}  // namespace ril
