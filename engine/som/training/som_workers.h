// Worker threads of the training. Only the per-record phases of an epoch
// run on several threads, and each record's result does not depend on which
// thread computed it, so a training is bit for bit the same on any number of
// threads. One thread is always correct.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace ril {

// Threads a training uses: set_som_thread_count, else the engine's
// worker_threads (RIL_THREADS at start-up, else the processors the process
// may use, at most 8).
int som_thread_count();
// 0 puts back the start-up value. For tests and benchmarks.
void set_som_thread_count(int threads);
// Records per thread below which a training stays on one thread (threads
// cost more than they save on small data). 0 puts back the default.
int som_min_records_per_thread();
void set_som_min_records_per_thread(int records);
// Records an epoch searches before it adds them into the neurons, which
// sizes the epoch's buffers. 0 puts back the default. For tests.
int som_block_records();
void set_som_block_records(int records);

// For tests: at most this many workers start, as if starting more failed
// (-1, the default, is no limit).
void set_som_worker_start_limit(int workers);

// Where a pool's time went, summed over the pools of a process until reset:
// per thread index, the processor time spent in jobs; the calling thread's
// wall time waiting for the workers after its own share; the runs. For
// benchmarks that show how the threads share a training.
struct som_pool_times {
    double working[64] = {};  // seconds
    double waiting = 0.0;     // seconds
    long runs = 0;
};
som_pool_times &som_pool_time_sums();

// A pool of threads - 1 workers plus the calling thread. A worker that cannot
// be started is left out: its share runs on the threads that did start.
// Between jobs a worker, and the caller waiting for the workers, watch for a
// short while before they sleep: a training runs thousands of short jobs one
// after another, and waking a sleeping thread costs more than many of them.
class som_worker_pool {
public:
    explicit som_worker_pool(int threads);
    ~som_worker_pool();
    som_worker_pool(const som_worker_pool &) = delete;
    som_worker_pool &operator=(const som_worker_pool &) = delete;

    // Threads taking part: the workers and the calling thread.
    int size() const { return static_cast<int>(workers_.size()) + 1; }
    // Runs job(i) for every i in 0 .. size() - 1, job(0) on the calling
    // thread, and returns when all are done. The job must not throw.
    void run(const std::function<void(int)> &job);

private:
    void work(int index);

    std::vector<std::thread> workers_;
    const std::function<void(int)> *job_ = nullptr;  // published by generation_
    std::atomic<uint32_t> generation_{0};            // one step per job and at the end
    std::atomic<int32_t> pending_{0};                // workers still in the job
    bool stopping_ = false;                          // published by generation_
};

}  // namespace ril
