// The training's worker threads and their settings.
#include "som/training/som_workers.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <new>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "kernel/platform/worker_threads.h"

namespace ril {

namespace {

constexpr int max_threads = 64;
constexpr int default_min_records = 4096;
// Large enough that the pool job of each block costs little beside its work.
constexpr int default_block_records = 32768;
// How long a thread watches for the next job, or the caller for the last
// worker, before it sleeps: longer than the serial steps between the jobs of
// an epoch, short enough not to matter to other work on the machine.
constexpr std::chrono::microseconds watch_time{200};

int thread_override = 0;
int min_records_override = 0;
int block_records_override = 0;
int worker_start_limit = -1;

som_pool_times pool_times;

double thread_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// job(index) with its processor time added to the thread's sum.
void timed_job(const std::function<void(int)> &job, int index)
{
    const double start = thread_seconds();
    job(index);
    pool_times.working[index] += thread_seconds() - start;
}

// One step of a busy wait, kind to a hyper-thread sibling.
void pause_briefly()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Waits until value differs from old: first by watching it for watch_time,
// then asleep. Answers the new value.
template <class T>
T wait_for_change(const std::atomic<T> &value, T old)
{
    const auto until = std::chrono::steady_clock::now() + watch_time;
    for (int spins = 0;; spins++) {
        const T now = value.load(std::memory_order_acquire);
        if (now != old)
            return now;
        pause_briefly();
        if ((spins & 63) != 63)
            continue;
        if (std::chrono::steady_clock::now() > until)
            break;
        // On a machine with more threads than cores, let the others run.
        std::this_thread::yield();
    }
    for (;;) {
        value.wait(old, std::memory_order_acquire);
        const T now = value.load(std::memory_order_acquire);
        if (now != old)
            return now;
    }
}

}  // namespace

som_pool_times &som_pool_time_sums()
{
    return pool_times;
}

int som_thread_count()
{
    return thread_override > 0 ? thread_override : worker_threads();
}

void set_som_thread_count(int threads)
{
    thread_override = threads < 0 ? 0 : threads > max_threads ? max_threads : threads;
}

int som_min_records_per_thread()
{
    return min_records_override > 0 ? min_records_override : default_min_records;
}

void set_som_min_records_per_thread(int records)
{
    min_records_override = records < 0 ? 0 : records;
}

int som_block_records()
{
    return block_records_override > 0 ? block_records_override : default_block_records;
}

void set_som_block_records(int records)
{
    block_records_override = records < 0 ? 0 : records;
}

void set_som_worker_start_limit(int workers)
{
    worker_start_limit = workers;
}

som_worker_pool::som_worker_pool(int threads)
{
    for (int i = 1; i < threads; i++) {
        if (worker_start_limit >= 0 && static_cast<int>(workers_.size()) >= worker_start_limit)
            break;
        try {
            workers_.emplace_back(&som_worker_pool::work, this, i);
        } catch (const std::system_error &) {
            break;
        } catch (const std::bad_alloc &) {
            break;
        }
    }
}

som_worker_pool::~som_worker_pool()
{
    stopping_ = true;
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    for (std::thread &worker : workers_)
        worker.join();
}

void som_worker_pool::run(const std::function<void(int)> &job)
{
    pool_times.runs++;
    if (workers_.empty()) {
        timed_job(job, 0);
        return;
    }
    job_ = &job;
    pending_.store(static_cast<int32_t>(workers_.size()), std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
    generation_.notify_all();
    timed_job(job, 0);
    const auto waited = std::chrono::steady_clock::now();
    for (int32_t left = pending_.load(std::memory_order_acquire); left != 0;)
        left = wait_for_change(pending_, left);
    job_ = nullptr;
    pool_times.waiting += std::chrono::duration<double>(std::chrono::steady_clock::now() - waited).count();
}

void som_worker_pool::work(int index)
{
    uint32_t seen = 0;
    for (;;) {
        seen = wait_for_change(generation_, seen);
        if (stopping_)
            return;
        timed_job(*job_, index);
        if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            pending_.notify_one();
    }
}

}  // namespace ril
