#include "core/install_target.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace ril::setup {

std::string install_target(const std::string &folder)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + "RIL";
    return folder + "/RIL";
}

disk_space disk_space_at(const std::string &target)
{
    std::string path = target;
    for (;;) {
        struct statvfs vfs;
        if (!path.empty() && ::statvfs(path.c_str(), &vfs) == 0) {
            return disk_space{static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize,
                              static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize};
        }
        std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || path == "/")
            return disk_space{};
        path.erase(slash == 0 ? 1 : slash);
    }
}

std::string megabytes_text(std::uint64_t bytes) { return std::to_string(bytes / 1048576) + " MB"; }

bool folder_exists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_folder(const std::string &path) { return ::mkdir(path.c_str(), 0755) == 0; }

}  // namespace ril::setup
