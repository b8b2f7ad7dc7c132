/*
 * Works out where an install goes and whether it fits, and makes or removes single folders.
 * required_space estimates the need from the package index in whole blocks, and disk_space_at
 * reads what the file system offers, even for a target not made yet. The two text functions round
 * in opposite directions, so free space can be shown rounded down and needed space rounded up.
 */
#include "core/install_target.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "core/entry_name.h"
#include "core/settings_file.h"

namespace ril::setup {

namespace {

std::uint64_t in_blocks(std::uint64_t bytes)
{
    // Rounds up: 1 byte gives 4096, 4097 give 8192, and an empty file stays at 0.
    return (bytes + disk_block_bytes - 1) / disk_block_bytes * disk_block_bytes;
}

}  // namespace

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
        // The climb ends at "/" or at a relative path with no separator left, so the loop cannot
        // run forever.
        if (slash == std::string::npos || path == "/")
            return disk_space{};
        // "/opt/RIL" becomes "/opt", then "/"; the first slash is kept, as erasing it would leave
        // an empty path.
        path.erase(slash == 0 ? 1 : slash);
    }
}

std::uint64_t required_space(const package_index &index)
{
    // The first block is for the target folder itself.
    std::uint64_t bytes = disk_block_bytes + in_blocks(settings_text().size());
    std::unordered_set<std::string> folders;
    for (const package_entry &e : index.entries) {
        bytes += in_blocks(e.size);
        std::string path = shown_name(e.name);
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            // Each prefix ending before a slash is a folder: "a/b/c.txt" yields "a" and "a/b". The
            // set charges a folder once, however many entries share it.
            if (folders.insert(path.substr(0, slash)).second)
                bytes += disk_block_bytes;
        }
    }
    return bytes;
}

std::string megabytes_text(std::uint64_t bytes) { return std::to_string(bytes / 1048576) + " MB"; }

std::string megabytes_up_text(std::uint64_t bytes)
{
    // 1048577 bytes show as 2 MB. Testing the remainder, instead of adding 1048575 first, avoids
    // overflow near the top of the range.
    return std::to_string(bytes / 1048576 + (bytes % 1048576 != 0 ? 1 : 0)) + " MB";
}

bool folder_exists(const std::string &path)
{
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder here.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string make_folder(const std::string &path)
{
    if (::mkdir(path.c_str(), 0755) == 0)
        return {};
    return std::strerror(errno);
}

bool remove_empty_folder(const std::string &path) { return ::rmdir(path.c_str()) == 0; }

}  // namespace ril::setup
