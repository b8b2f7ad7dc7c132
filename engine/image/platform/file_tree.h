// Directories and files of the host for the toolbox's housekeeping words:
// joining paths, listing entries with their kind, copying files and trees
// byte for byte, and emptying directories. Entries are classified without
// following symbolic links, so walking a tree never leaves it.
#pragma once

#include <string>
#include <vector>

namespace ril {

enum class entry_kind { directory, link, regular, other };

struct directory_entry {
    std::string name;
    entry_kind kind;
};

// Every failure below notes a detail line for the line's error: what failed
// and the system's reason ("Cannot make the folder out: File exists").

// The process's working directory, shorter than a host path; false when it
// cannot be read.
bool working_directory(std::string &out);
// Makes the directory the process's working directory.
bool change_working_directory(const std::string &path);

// first + "/" + second, without doubling a "/" that ends first. False when
// the result would not fit a path of the host (it is never cut).
bool join_path(const std::string &first, const std::string &second, std::string &out);

// Every entry of the directory, "." and ".." included, in the directory's
// order. False when it cannot be opened or read.
bool read_directory(const std::string &path, std::vector<directory_entry> &out);

// New directories get mode 0777, less the umask.
bool make_directory(const std::string &path);
bool remove_directory(const std::string &path);
bool remove_file(const std::string &path);

// Copies the bytes of src to dest (created with mode 0666 less the umask, or
// truncated). Refuses two names of one file before anything is written.
// False on any failure; a partial dest stays.
bool copy_file(const std::string &src, const std::string &dest);

// Makes dest a symbolic link with the same target text as the link src
// (an existing link at dest is replaced).
bool copy_link(const std::string &src, const std::string &dest);

// Copies the regular files and links of src into dest; with recursive, its
// subdirectories too, each made in dest. Other entries are skipped. Stops at
// the first failure (what was copied stays); with recursive, refuses a dest
// inside src before copying anything.
bool copy_tree(const std::string &src, const std::string &dest, bool recursive);

// Removes every entry of the directory but subdirectories; with recursive,
// also subdirectories with their contents. Links are removed, never
// followed. Removal failures are passed over; false only when the directory
// cannot be read.
bool empty_directory(const std::string &path, bool recursive);

}  // namespace ril
