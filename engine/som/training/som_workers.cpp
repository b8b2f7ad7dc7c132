// The training's worker threads and their settings.
#include "som/training/som_workers.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <new>
#include <system_error>

#include "kernel/platform/worker_threads.h"

namespace ril {

namespace {

constexpr int max_threads = 64;
constexpr int default_min_records = 4096;

int thread_override = 0;
int min_records_override = 0;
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        pending_ = static_cast<int>(workers_.size());
        generation_++;
    }
    start_.notify_all();
    timed_job(job, 0);
    const auto waited = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
    pool_times.waiting += std::chrono::duration<double>(std::chrono::steady_clock::now() - waited).count();
}

void som_worker_pool::work(int index)
{
    unsigned long seen = 0;
    for (;;) {
        const std::function<void(int)> *job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            seen = generation_;
            job = job_;
        }
        timed_job(*job, index);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_--;
        }
        done_.notify_one();
    }
}

}  // namespace ril
