/*
 * Wraps POSIX descriptor calls so that callers see whole transfers and owned handles. read_at and
 * write_all repeat short or interrupted calls until size is reached, so a smaller count means the
 * end of the file or an error. A new file is made in two steps: create_temporary_file opens it in
 * the folder, and replace_with_temporary later renames it into place there.
 */
#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace ril::setup {

unique_fd &unique_fd::operator=(unique_fd &&other) noexcept
{
    // Without this test, self-assignment would release the descriptor and then only put it back by
    // way of reset.
    if (this != &other)
        reset(other.release());
    return *this;
}

int unique_fd::release()
{
    // The field is cleared, so the destructor no longer closes what the caller now owns.
    int fd = fd_;
    fd_ = -1;
    return fd;
}

bool unique_fd::reset(int fd)
{
    bool closed = true;
    // Only a failed close of the old descriptor gives false; with none held the answer is true.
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
        // pread leaves the descriptor's own file position alone, so reads at different offsets do
        // not disturb each other.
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
        // A write of zero bytes also ends the loop, which would otherwise spin without progress.
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

unique_fd create_temporary_file(int dir, mode_t mode, std::string *name)
{
    // The counter also grows on failed attempts, so each retry tries another name.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; attempt++) {
        char text[64];
        std::snprintf(text, sizeof text, ".ril-setup-%ld-%u.part", static_cast<long>(::getpid()), counter++);
        unique_fd fd(::openat(dir, text, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.valid()) {
            *name = text;
            return fd;
        }
        // Only a name already taken is worth another try; a missing folder or denied access would
        // fail the same way again.
        if (errno != EEXIST)
            break;
    }
    return unique_fd();
}

bool replace_with_temporary(int dir, const std::string &temporary, const std::string &leaf)
{
    if (::renameat(dir, temporary.c_str(), dir, leaf.c_str()) == 0)
        return true;
    ::unlinkat(dir, temporary.c_str(), 0);
    return false;
}

bool is_folder_at(int dir, const std::string &leaf)
{
    struct stat st;
    return ::fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

std::uint32_t get_u32le(const unsigned char *p)
{
    // The bytes 10 20 30 40 (hex) give 0x40302010. Each byte is widened before its shift, since a
    // top byte of 0x80 or more would not fit a signed int.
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
