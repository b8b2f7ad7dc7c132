#include "testing/idle_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace ril {

idle_fifo::idle_fifo(const std::string &path) : path_(path)
{
    ::unlink(path_.c_str());
    if (mkfifo(path_.c_str(), 0600) == 0)
        watcher_ = std::thread(&idle_fifo::watch, this);
}

idle_fifo::~idle_fifo()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    done_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
    ::unlink(path_.c_str());
}

// Every few seconds, opens the pipe's ends without blocking, so that an
// open waiting for the other end returns.
void idle_fifo::watch()
{
    std::unique_lock<std::mutex> hold(lock_);
    while (!done_.wait_for(hold, std::chrono::seconds(3), [this] { return stop_; })) {
        // A writer's open succeeds only while a reader waits.
        const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            woken_++;
            ::close(writer);
        }
        // A reader's open never waits; it frees a writer that does.
        const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader >= 0)
            ::close(reader);
    }
}

}  // namespace ril
