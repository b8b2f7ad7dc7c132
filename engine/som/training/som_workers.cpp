// The training's worker threads and their settings.
#include "som/training/som_workers.h"

#include <cstdlib>
#include <new>
#include <system_error>

#include "kernel/numbers/numbers.h"

namespace ril {

namespace {

constexpr int max_threads = 64;
constexpr int default_max_threads = 8;
constexpr int default_min_records = 4096;

int thread_override = 0;
int min_records_override = 0;
int worker_start_limit = -1;

int startup_thread_count()
{
    static const int count = [] {
        const char *text = std::getenv("RIL_THREADS");
        if (text && *text) {
            const int32_t wanted = read_long(text);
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

int som_thread_count()
{
    return thread_override > 0 ? thread_override : startup_thread_count();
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
    if (workers_.empty()) {
        job(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        pending_ = static_cast<int>(workers_.size());
        generation_++;
    }
    start_.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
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
        (*job)(index);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_--;
        }
        done_.notify_one();
    }
}

}  // namespace ril
