// A named pipe that serves some bytes and then filler without end, for
// readers that must stop reading on their own, or refuse a pipe: the feed
// stops when the reader closes its end, or after `most` bytes, so a reader
// that reads to the end still returns. fed() tells how far the reader let
// the feed get.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace ril {

// The bytes this process has read through read(2) and its kin so far
// (/proc/self/io's rchar); -1 when the system does not say. The difference
// over a load tells how far a reader read a file longer than it needed.
long long process_bytes_read();

class endless_pipe {
public:
    endless_pipe(const std::string &path, std::string head, char filler, size_t most);
    ~endless_pipe();
    endless_pipe(const endless_pipe &) = delete;
    endless_pipe &operator=(const endless_pipe &) = delete;

    // Waits for the feed to stop; the bytes written into the pipe.
    size_t fed();

private:
    void feed(std::string head, char filler, size_t most);

    std::string path_;
    std::atomic<size_t> fed_{0};
    std::atomic<bool> stop_{false};
    std::thread feeder_;
};

}  // namespace ril
