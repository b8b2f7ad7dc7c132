// A named pipe that nobody opens, for readers and writers that must refuse
// it at once instead of waiting in open() for the other end. One that waits
// anyway is set free every few seconds (the other end opened and closed
// again), so that a test fails instead of hanging; woken() tells how often
// a reader had to be.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ril {

class idle_fifo {
public:
    explicit idle_fifo(const std::string &path);
    ~idle_fifo();
    idle_fifo(const idle_fifo &) = delete;
    idle_fifo &operator=(const idle_fifo &) = delete;

    const std::string &path() const { return path_; }
    // How many times a reader's open that waited had to be set free.
    int woken() const { return woken_; }

private:
    void watch();

    std::string path_;
    std::atomic<int> woken_{0};
    std::mutex lock_;
    std::condition_variable done_;
    bool stop_ = false;
    std::thread watcher_;
};

}  // namespace ril
