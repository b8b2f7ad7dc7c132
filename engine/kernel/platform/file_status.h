// What the interpreter asks of the file system: file kinds and times, the
// process's working directory, and whole files read into memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace ril {

// A regular file that the process may read; *mtime (when given) receives its
// modification time in seconds.
bool is_readable_file(const char *path, long *mtime = nullptr);
// An existing directory.
bool is_directory(const char *path);
// Nothing exists at path (the system says so, not some other failure).
bool is_absent(const char *path);

// The process's working directory; false when it cannot be read.
bool current_directory(std::string &out);
// Changes the process's working directory; false when that fails.
bool change_directory(const char *path);

// What open_regular_file answers in *error for a file of another kind than
// a regular one (a FIFO, a device, a socket); directories answer EISDIR.
constexpr int not_a_regular_file = -1;

// fopen for the modes that read or append ("r", "a", with "b", "e", "+"):
// only a regular file is opened (appending makes a missing one). The file
// is opened non-blocking and its kind tested on the descriptor, so a FIFO
// without a writer or a device is refused at once instead of blocking the
// engine. Other modes open as fopen does. Null on failure with *error the
// system's reason or not_a_regular_file; nothing is noted.
std::FILE *open_regular_file(const char *path, const char *mode, int *error);
// Opens a regular file to write it from the start ("wb"): made when
// missing, emptied when there. A file of another kind is refused as
// open_regular_file refuses it, at once and without being written to.
std::FILE *open_regular_file_to_write(const char *path, int *error);

// Moves past a UTF-8 byte-order mark at the start of the file f, as editors
// and spreadsheet programs may write one before the text; answers whether
// there was one. Otherwise the file is back at its start.
bool skip_byte_order_mark(std::FILE *f);

// Reads the whole file as bytes, or its first `most` bytes when it holds
// more (*cut, when given, tells); false when it cannot be opened or read
// (the reason is noted as the line's error detail).
bool read_file_bytes(const char *path, std::string &out, std::size_t most = static_cast<std::size_t>(-1),
                     bool *cut = nullptr);

// Appends the rest of the open file f to out (a string or a vector of
// bytes), in blocks, but no more than `most` bytes (*cut, when given, tells
// whether the file held more): the one whole-file read loop. False on a
// read error; out's own allocation failure throws std::bad_alloc.
template <class Bytes>
bool append_file(std::FILE *f, Bytes &out, std::size_t most = static_cast<std::size_t>(-1), bool *cut = nullptr)
{
    typename Bytes::value_type block[65536];
    std::size_t taken = 0;
    // One byte past `most` tells whether the file holds more.
    while (taken <= most) {
        const std::size_t left = most - taken;
        const std::size_t n = std::fread(block, 1, left < sizeof block ? left + 1 : sizeof block, f);
        if (n == 0)
            break;
        out.insert(out.end(), block, block + n);
        taken += n;
    }
    if (cut)
        *cut = taken > most;
    if (taken > most)
        out.resize(out.size() - (taken - most));
    return !std::ferror(f);
}

}  // namespace ril
