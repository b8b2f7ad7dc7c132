/*
 * Owns a uniquely named directory under the system's temporary one, from construction to
 * destruction.
 */
#include "testing/scratch_dir.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace ril {

namespace fs = std::filesystem;

ScratchDir::ScratchDir()
{
    std::string pattern = (fs::temp_directory_path() / "ril-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
    // buffer.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    // Resolving symbolic links makes the path comparable with what the system reports as the
    // working directory.
    path_ = fs::canonical(pattern).string();
}

ScratchDir::~ScratchDir()
{
    // Steps out of the directory before it is removed.
    if (!old_cwd_.empty())
        fs::current_path(old_cwd_);
    std::error_code ec;
    // The error_code form does not throw on a file system error, as suits a destructor.
    fs::remove_all(path_, ec);
}

std::string ScratchDir::file(const std::string &name) const { return path_ + "/" + name; }

std::string ScratchDir::write(const std::string &name, const std::string &text) const
{
    fs::path p = file(name);
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

void ScratchDir::set_mtime(const std::string &name, long seconds) const
{
    struct timespec times[2];
    times[0].tv_sec = seconds;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (utimensat(AT_FDCWD, file(name).c_str(), times, 0) != 0)
        throw std::runtime_error("utimensat failed");
}

void ScratchDir::enter()
{
    // Only the first call records the old directory; a second would otherwise record the scratch
    // directory itself.
    if (old_cwd_.empty())
        old_cwd_ = fs::current_path().string();
    fs::current_path(path_);
}

}  // namespace ril
