#include "kernel/platform/file_status.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/platform/error_detail.h"

namespace ril {

bool is_readable_file(const char *path, long *mtime)
{
    struct stat st;
    if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode) || access(path, R_OK) != 0)
        return false;
    if (mtime)
        *mtime = static_cast<long>(st.st_mtime);
    return true;
}

bool is_directory(const char *path)
{
    struct stat st;
    return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_absent(const char *path)
{
    struct stat st;
    return path && stat(path, &st) != 0 && errno == ENOENT;
}

bool current_directory(std::string &out)
{
    std::string buf(256, '\0');
    for (;;) {
        if (getcwd(buf.data(), buf.size())) {
            out.assign(buf.c_str());
            return true;
        }
        if (errno != ERANGE || buf.size() > (1u << 20))
            return false;
        buf.resize(buf.size() * 2);
    }
}

bool change_directory(const char *path)
{
    return path && chdir(path) == 0;
}

namespace {

// The open(2) flags of an fopen mode that reads or appends; -1 for the
// modes that write from the start.
int read_or_append_flags(const char *mode)
{
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = std::strchr(mode, 'e') ? O_CLOEXEC : 0;
    if (mode[0] == 'r')
        return flags | (update ? O_RDWR : O_RDONLY);
    if (mode[0] == 'a')
        return flags | (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    return -1;
}

// Opens path with the open(2) flags, only when it is a regular file, and
// emptied first when asked. Non-blocking, so that neither a FIFO without
// its other end nor a device holds the open; a FIFO opened for writing
// without a reader says ENXIO. A file of another kind is left untouched.
std::FILE *open_without_waiting(const char *path, int flags, const char *mode, bool empty, int *error)
{
    const int fd = open(path, flags | O_NONBLOCK, 0666);
    if (fd < 0) {
        *error = errno == ENXIO ? not_a_regular_file : errno;
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0)
        *error = errno;
    else if (!S_ISREG(st.st_mode))
        *error = S_ISDIR(st.st_mode) ? EISDIR : not_a_regular_file;
    else if (empty && ftruncate(fd, 0) != 0)
        *error = errno;
    else
        *error = 0;
    if (*error != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE *f = fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 ? fdopen(fd, mode) : nullptr;
    if (!f) {
        *error = errno;
        close(fd);
        return nullptr;
    }
    *error = 0;
    return f;
}

}  // namespace

std::FILE *open_regular_file(const char *path, const char *mode, int *error)
{
    *error = ENOENT;
    if (!path || !mode)
        return nullptr;
    const int flags = read_or_append_flags(mode);
    if (flags < 0) {
        std::FILE *f = std::fopen(path, mode);
        *error = f ? 0 : errno;
        return f;
    }
    return open_without_waiting(path, flags, mode, false, error);
}

std::FILE *open_regular_file_to_write(const char *path, int *error)
{
    *error = ENOENT;
    if (!path)
        return nullptr;
    return open_without_waiting(path, O_WRONLY | O_CREAT, "wb", true, error);
}

bool skip_byte_order_mark(std::FILE *f)
{
    unsigned char first[3] = {};
    if (std::fread(first, 1, 3, f) == 3 && first[0] == 0xEF && first[1] == 0xBB && first[2] == 0xBF)
        return true;
    std::clearerr(f);
    std::fseek(f, 0, SEEK_SET);
    return false;
}

bool read_file_bytes(const char *path, std::string &out, std::size_t most, bool *cut)
{
    out.clear();
    if (cut)
        *cut = false;
    std::FILE *f = open_file(path, "rb");
    if (!f)
        return false;
    const bool ok = append_file(f, out, most, cut);
    if (!ok)
        note_file_error(path, false, errno);
    std::fclose(f);
    return ok;
}

}  // namespace ril
