#include "core/file_io.h"

#include <cerrno>
#include <unistd.h>

namespace ril::setup {

unique_fd &unique_fd::operator=(unique_fd &&other) noexcept
{
    if (this != &other)
        reset(other.release());
    return *this;
}

int unique_fd::release()
{
    int fd = fd_;
    fd_ = -1;
    return fd;
}

bool unique_fd::reset(int fd)
{
    bool closed = true;
    if (fd_ >= 0)
        closed = ::close(fd_) == 0;
    fd_ = fd;
    return closed;
}

std::size_t read_at(int fd, void *buffer, std::size_t size, std::uint64_t offset)
{
    auto *bytes = static_cast<unsigned char *>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t write_all(int fd, const void *buffer, std::size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::uint32_t get_u32le(const unsigned char *p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void put_u32le(unsigned char *p, std::uint32_t value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
    p[2] = static_cast<unsigned char>(value >> 16);
    p[3] = static_cast<unsigned char>(value >> 24);
}

}  // namespace ril::setup
