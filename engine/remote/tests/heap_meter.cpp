/*
 * Weighs heap blocks allocated and freed while a meter object lives. Allocator hooks feed
 * process-wide atomic counters, which the constructor resets and the accessors read. Meters share
 * those counters, so lifetimes must not overlap: a second one would zero the first's figures.
 */
#include "remote/tests/heap_meter.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                                         void (*free_hook)(const volatile void *));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void *p);
#endif

namespace ril {
namespace {

std::atomic<bool> measuring{false};
std::atomic<int64_t> weight{0};
std::atomic<int64_t> highest{0};

// Only the sanitizer's allocator reports blocks: without it the meter
// weighs nothing, and the hooks and what they add are not built.
#if defined(__SANITIZE_ADDRESS__)
constexpr int64_t header_bytes = 16;

void add_weight(int64_t change)
{
    // fetch_add returns the old value, so the change is added again to get this thread's own
    // total.
    const int64_t now = weight.fetch_add(change) + change;
    int64_t seen = highest.load();
    // A failed exchange reloads seen, so the loop ends once another thread has stored a higher
    // peak.
    while (now > seen && !highest.compare_exchange_weak(seen, now)) {
    }
}

void on_malloc(const volatile void *, size_t size)
{
    if (measuring)
        add_weight(static_cast<int64_t>(size) + header_bytes);
}

void on_free(const volatile void *block)
{
    // Blocks older than the meter are subtracted too, so the weight can fall below zero.
    if (measuring && block)
        add_weight(-static_cast<int64_t>(__sanitizer_get_allocated_size(block)) - header_bytes);
}

bool install_hooks()
{
    // The static registers the hooks once per process; a second registration would count blocks
    // twice.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
    return installed;
}
#else
bool install_hooks() { return false; }
#endif

}  // namespace

heap_meter::heap_meter()
{
    install_hooks();
    weight = 0;
    highest = 0;
    // Switched on last, so that counting starts from zero.
    measuring = true;
}

heap_meter::~heap_meter() { measuring = false; }

bool heap_meter::available() { return install_hooks(); }

int64_t heap_meter::peak() const { return highest; }

int64_t heap_meter::held() const { return weight; }

}  // namespace ril
