#include "kernel/platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "kernel/platform/error_detail.h"
#include "kernel/platform/file_status.h"

namespace ril {
namespace {

// The folder part of a path with its "/" ("" for a bare name).
std::string folder_of(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a link points, as a path; the path itself when it is no link or
// points nowhere yet.
std::string resolved_target(const std::string &path)
{
    struct stat link;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// 0 when the target may be replaced: missing, or a regular file; else the
// reason (EISDIR, not_a_regular_file). *mode receives an existing file's
// permissions, which the new file keeps.
int check_target(const std::string &target, bool *exists, mode_t *mode)
{
    struct stat st;
    *exists = stat(target.c_str(), &st) == 0;
    if (!*exists)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return not_a_regular_file;
    *mode = st.st_mode & 07777;
    return 0;
}

// Makes a file of a new name in the folder; the descriptor, or -1 with errno.
int make_new_file(const std::string &folder, std::string &name)
{
    static unsigned long made = 0;
    for (int attempt = 0; attempt < 100; attempt++) {
        name = folder + ".ril-save-" + std::to_string(getpid()) + "-" + std::to_string(++made) + ".part";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

replacing_file::~replacing_file() { discard(); }

void replacing_file::discard()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}

bool replacing_file::open(const char *path)
{
    discard();
    if (!path || !*path) {
        note_file_error(path, true, ENOENT);
        return false;
    }
    shown_ = path;
    target_ = resolved_target(shown_);
    bool exists = false;
    mode_t mode = 0;
    int error = check_target(target_, &exists, &mode);
    int fd = -1;
    if (error == 0 && (fd = make_new_file(folder_of(target_), temporary_)) < 0) {
        error = errno;
        temporary_.clear();
        // The system's reason alone would read as the target's.
        if (exists) {
            note_error_detail(0, "Cannot write " + shown_ + ": a new file cannot be made in its folder (" +
                                     std::strerror(error) + ")");
            return false;
        }
    }
    if (error == 0 && exists && fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0 && !(file_ = fdopen(fd, "wb")))
        error = errno;
    if (error == 0)
        return true;
    if (fd >= 0 && !file_)
        close(fd);
    if (fd >= 0)
        unlink(temporary_.c_str());
    temporary_.clear();
    note_file_error(shown_.c_str(), true, error);
    return false;
}

bool replacing_file::commit(int write_error)
{
    if (!file_)
        return false;
    int error = write_error;
    if (std::fflush(file_) != 0 && error == 0)
        error = errno;
    if (std::ferror(file_) && error == 0)
        error = EIO;
    if (std::fclose(file_) != 0 && error == 0)
        error = errno;
    file_ = nullptr;
    if (error == 0 && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error == 0) {
        temporary_.clear();
        return true;
    }
    discard();
    note_file_error(shown_.c_str(), true, error);
    return false;
}

}  // namespace ril
