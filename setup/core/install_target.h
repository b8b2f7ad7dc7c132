// The target folder: the rule that makes it from the chosen folder, its disk
// space, and making it.
#pragma once

#include <cstdint>
#include <string>

namespace ril::setup {

// The space the installer asks for, shown as "3 MB".
inline constexpr std::uint64_t required_bytes = 3145728;

struct disk_space {
    std::uint64_t total = 0;
    std::uint64_t free = 0;     // available to the user
};

// The chosen folder + "RIL" when it ends with "/", else + "/RIL".
std::string install_target(const std::string &folder);

// The space of the file system that holds target, read at its nearest
// existing ancestor (the target itself need not exist yet). Zero when none
// can be read.
disk_space disk_space_at(const std::string &target);

// Whole megabytes (1,048,576 bytes) followed by " MB".
std::string megabytes_text(std::uint64_t bytes);

bool folder_exists(const std::string &path);

// Makes the folder, one level, mode 0755; false when it cannot.
bool make_folder(const std::string &path);

}  // namespace ril::setup
