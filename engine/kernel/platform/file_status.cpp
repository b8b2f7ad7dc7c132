#include "kernel/platform/file_status.h"

#include <cerrno>
#include <cstdio>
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

bool read_file_bytes(const char *path, std::string &out)
{
    out.clear();
    std::FILE *f = open_file(path, "rb");
    if (!f)
        return false;
    const bool ok = append_file(f, out);
    if (!ok)
        note_file_error(path, false, errno);
    std::fclose(f);
    return ok;
}

}  // namespace ril
