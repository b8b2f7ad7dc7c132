// Holds the process's limit on file sizes low while it lives: a write past
// it fails with EFBIG, as a write to a full disk fails, instead of stopping
// the process (SIGXFSZ is ignored meanwhile).
#pragma once

#include <csignal>
#include <cstddef>

#include <sys/resource.h>

namespace ril {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit was_{};
    void (*handler_)(int) = nullptr;
};

}  // namespace ril
