/*
 * Feeds a named pipe from a background thread: the constructor makes the pipe and starts the
 * thread, which waits for a reader, writes the head and then filler, and counts what went in. The
 * count is final once the thread is joined, which fed() and the destructor both do.
 */
#include "testing/endless_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace ril {

long long process_bytes_read()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

endless_pipe::endless_pipe(const std::string &path, std::string head, char filler, size_t most) : path_(path)
{
    ::unlink(path_.c_str());
    // Without a pipe no thread starts, and fed() then returns 0.
    if (mkfifo(path_.c_str(), 0600) != 0)
        return;
    feeder_ = std::thread(&endless_pipe::feed, this, std::move(head), filler, most);
}

endless_pipe::~endless_pipe()
{
    // Ends only the wait for a reader; a feed already writing ends by its own limits.
    stop_ = true;
    if (feeder_.joinable())
        feeder_.join();
    ::unlink(path_.c_str());
}

size_t endless_pipe::fed()
{
    if (feeder_.joinable())
        feeder_.join();
    return fed_;
}

void endless_pipe::feed(std::string head, char filler, size_t most)
{
    // A reader that closes its end makes the write fail, not the process end.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);

    // Waits for a reader (a test that fails first never opens the pipe).
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int fd = -1;
    while (fd < 0 && !stop_ && std::chrono::steady_clock::now() < give_up) {
        // A non-blocking open for writing fails while no reader exists, which lets the loop check
        // stop_ and the deadline.
        fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (fd < 0)
        return;
    std::vector<char> block(1 << 16, filler);
    size_t head_left = head.size();
    while (fed_ < most && std::chrono::steady_clock::now() < give_up) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const char *bytes = head_left > 0 ? head.data() + (head.size() - head_left) : block.data();
        // Never offers more than the rest of the allowance, so the total cannot pass most.
        const size_t n = std::min(head_left > 0 ? head_left : block.size(), most - fed_);
        const ssize_t wrote = ::write(fd, bytes, n);
        if (wrote < 0 && errno == EAGAIN)
            continue;
        if (wrote <= 0)
            break;  // the reader closed its end
        fed_ += static_cast<size_t>(wrote);
        // A write may take only part of the head; the next round resumes at the first unsent byte.
        head_left -= std::min(head_left, static_cast<size_t>(wrote));
    }
    ::close(fd);
}

}  // namespace ril
