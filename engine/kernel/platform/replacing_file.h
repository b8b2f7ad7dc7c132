// A file written whole before it takes the place of its target: the bytes
// go to a new file in the target's folder (so the rename stays on one file
// system), which is renamed over the target only once every byte is
// written. A write that fails or is abandoned removes the new file and
// leaves an earlier file of the target's name as it was.
#pragma once

#include <cstdio>
#include <string>

namespace ril {

class replacing_file {
public:
    replacing_file() = default;
    // Removes the new file unless it was committed.
    ~replacing_file();
    replacing_file(const replacing_file &) = delete;
    replacing_file &operator=(const replacing_file &) = delete;

    // Makes the new file for `path`. False, with "Cannot write PATH:
    // REASON" noted, when path names a directory or a file of another kind
    // than a regular one (a FIFO, a device), or the folder takes no new
    // file. A target that is a link is replaced where the link points.
    bool open(const char *path);
    std::FILE *stream() const { return file_; }
    // Closes the new file and renames it over the target; `write_error` is
    // the errno of a write that failed, 0 when every write went through.
    // False, with the reason noted, when a write, the close or the rename
    // failed; the new file is removed then.
    bool commit(int write_error = 0);

private:
    void discard();

    std::FILE *file_ = nullptr;
    std::string shown_;      // the target as the caller named it
    std::string target_;     // where the file goes
    std::string temporary_;  // the new file until it is renamed
};

}  // namespace ril
