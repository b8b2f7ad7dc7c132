// The engine's thread count; see worker_threads.h.
#include "kernel/platform/worker_threads.h"

#include <cstdlib>
#include <thread>

namespace ril {
namespace {

constexpr int max_threads = 64;
constexpr int default_max_threads = 8;

int thread_override = 0;

int startup_threads()
{
    static const int count = [] {
        const char *text = std::getenv("RIL_THREADS");
        if (text && *text) {
            const long wanted = std::strtol(text, nullptr, 10);
            if (wanted >= 1)
                return wanted > max_threads ? max_threads : static_cast<int>(wanted);
        }
        const unsigned hardware = std::thread::hardware_concurrency();
        if (hardware < 1)
            return 1;
        return hardware > static_cast<unsigned>(default_max_threads) ? default_max_threads
                                                                      : static_cast<int>(hardware);
    }();
    return count;
}

}  // namespace

int worker_threads()
{
    return thread_override > 0 ? thread_override : startup_threads();
}

void set_worker_threads(int threads)
{
    thread_override = threads < 0 ? 0 : threads > max_threads ? max_threads : threads;
}

}  // namespace ril
