// The target folder: the rule that makes it from the chosen folder, its disk
// space, the space an install takes, and making it.
#pragma once

#include <cstdint>
#include <string>

#include "core/package_index.h"

namespace ril::setup {

// The file system's block as the space asked for counts it: a file takes
// whole blocks, a folder one.
inline constexpr std::uint64_t disk_block_bytes = 4096;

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

// The space an install of the package asks for: each file in whole blocks,
// a block for each folder its names make and for the target, and the
// settings file written at the end.
std::uint64_t required_space(const package_index &index);

// Whole megabytes (1,048,576 bytes) followed by " MB".
std::string megabytes_text(std::uint64_t bytes);
// The same, a part of a megabyte counting as a whole one: what is asked for
// is never shown smaller than it is.
std::string megabytes_up_text(std::uint64_t bytes);

bool folder_exists(const std::string &path);

// Makes the folder, one level, mode 0755. Answers the system's reason when
// it cannot ("File exists"), an empty text when it made it.
std::string make_folder(const std::string &path);

// Removes the folder when it is empty (never a link, nor what is in it);
// false when it cannot.
bool remove_empty_folder(const std::string &path);

}  // namespace ril::setup
