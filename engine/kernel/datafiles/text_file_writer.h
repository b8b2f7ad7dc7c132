// Writing a text file through one large buffer: writers append to text()
// and call spill() now and then. The file takes the place of an earlier
// one of its name only when close() has written all of it (replacing_file).
#pragma once

#include <string>

#include "kernel/platform/replacing_file.h"

namespace ril {

class text_file_writer {
public:
    text_file_writer() = default;
    text_file_writer(const text_file_writer &) = delete;
    text_file_writer &operator=(const text_file_writer &) = delete;

    // Starts the file. False when it cannot be made (the reason is noted).
    bool open(const char *path);
    std::string &text() { return buffer_; }
    // Writes the buffer out once it has grown large.
    void spill()
    {
        if (buffer_.size() >= spill_size)
            write_out();
    }
    // Writes the rest and puts the file in place; false when any write
    // failed (the reason is noted, an earlier file stays as it was).
    bool close();

private:
    static constexpr std::size_t spill_size = 1 << 20;
    void write_out();

    replacing_file file_;
    std::string buffer_;
    int write_error_ = 0;  // errno of the first write that failed
};

}  // namespace ril
