// The package appended to the installer's own executable, and its index.
//
// From the first-entry offset up to the trailer, entries lie back to back: a
// name (bytes ended by NUL, "\" between folders), its size (u32) and that
// many data bytes. The trailer, the file's last 12 bytes, holds the total of
// the sizes, the first-entry offset (the length of the executable without the
// package) and the magic number; all numbers are u32 little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ril::setup {

inline constexpr std::uint32_t package_magic = 0x40302010;
inline constexpr std::uint64_t trailer_bytes = 12;

struct package_entry {
    std::string name;           // as stored: "\" between folders
    std::uint64_t data_offset;  // file offset of the first data byte
    std::uint32_t size;
    std::uint32_t remaining;    // bytes still to copy
};

struct package_index {
    std::vector<package_entry> entries;
    std::uint32_t total = 0;    // the trailer's sum of the sizes
    std::string clash;          // of a name_clash: the path ("/" between folders)
    std::string fault;          // of a corrupted or cut package: what is wrong or missing, in words
};

enum class package_status { ok, corrupted, not_found, cut, name_clash };

// Indexes the package at the end of the open file fd. Entries are read until
// the trailer; the package is corrupted when the file is shorter than the
// trailer, an entry runs into the trailer, a name is unsafe or longer than the
// read limit, the sizes do not add up to the total, or there is no entry.
// It is a name_clash when two entries would be installed on one path: the
// same name ("a\b" and "a/b" alike; "A" and "a" stay two files, as the
// file system keeps them) or a file's name that another entry takes as a
// folder ("a" beside "a\b"); the second would silently replace or break the
// first. Without the magic number it is cut when the file runs on past the
// program its ELF headers describe into entries (a package whose end is
// missing), else not_found.
package_status read_package_index(int fd, package_index &index);

// The message box text of a failed read, with the index's clash or fault.
std::string package_message(package_status status, const package_index &index);

// The path by which the installer reads its own package: its executable, which
// stays readable through this path when the file is renamed or replaced.
const char *own_executable_path();

}  // namespace ril::setup
