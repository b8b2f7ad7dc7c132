// The training's worker pool: every job runs once on every thread, and the
// caller sees all of it when run returns, whether the workers were still
// watching for the job or had gone to sleep.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "som/training/som_workers.h"

namespace ril {
namespace {

TEST(SomWorkerPool, EachJobRunsOnceOnEveryThread)
{
    for (int threads : {2, 4, 7}) {
        SCOPED_TRACE(threads);
        std::vector<long> runs(static_cast<size_t>(threads), 0);
        std::vector<long> last(static_cast<size_t>(threads), -1);
        {
            som_worker_pool pool(threads);
            ASSERT_EQ(threads, pool.size());
            for (long r = 0; r < 1000; r++) {
                // Now and then a pause long enough for the workers to sleep.
                if (r % 250 == 249)
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
                pool.run([&](int i) {
                    runs[static_cast<size_t>(i)]++;
                    last[static_cast<size_t>(i)] = r;
                });
                for (int i = 0; i < threads; i++) {
                    ASSERT_EQ(r + 1, runs[static_cast<size_t>(i)]) << "thread " << i << " run " << r;
                    ASSERT_EQ(r, last[static_cast<size_t>(i)]) << "thread " << i << " run " << r;
                }
            }
        }
        // A pool ends whether its workers sleep, still watch for the next
        // job or never saw one.
        som_worker_pool watching(threads);
        watching.run([](int) {});
        som_worker_pool unused(threads);
    }
}

}  // namespace
}  // namespace ril
