#include "kernel/platform/interruption.h"

#include <atomic>

namespace ril {
namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<int> interrupt_flag{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void request_interrupt()
{
    interrupt_flag.store(1, std::memory_order_relaxed);
}

bool interrupt_requested()
{
    return interrupt_flag.load(std::memory_order_relaxed) != 0;
}

void clear_interrupt()
{
    interrupt_flag.store(0, std::memory_order_relaxed);
}

}  // namespace ril
