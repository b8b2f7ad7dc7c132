// Making a package: the staging folder's files appended to a copy of the
// installer, as pakjoin does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ril::setup {

struct staged_file {
    std::string name;           // the entry name: "\" between folders
    std::string path;           // where the file lies now
    std::uint64_t size;
};

// Every regular file below folder, in the order of their entry names. False,
// with a message in error, for a name the installer would refuse, anything
// but a regular file or a folder (a link, a device), a file of 4 GiB or more,
// or no file at all.
bool list_staged_files(const std::string &folder, std::vector<staged_file> &files, std::string &error);

// Copies installer to out and appends every staged file and the trailer. False,
// with a message in error and no out left behind, when the staging folder is
// refused, an offset would not fit 32 bits or a file cannot be read or written.
bool join_package(const std::string &installer, const std::string &folder, const std::string &out,
                  std::string &error);

}  // namespace ril::setup
