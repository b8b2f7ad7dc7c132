// Writing a text file through one large buffer: writers append to text()
// and call spill() now and then.
#pragma once

#include <cstdio>
#include <string>

namespace ril {

class text_file_writer {
public:
    text_file_writer() = default;
    ~text_file_writer();
    text_file_writer(const text_file_writer &) = delete;
    text_file_writer &operator=(const text_file_writer &) = delete;

    // Creates or truncates the file. False when it cannot be opened.
    bool open(const char *path);
    std::string &text() { return buffer_; }
    // Writes the buffer out once it has grown large.
    void spill()
    {
        if (buffer_.size() >= spill_size)
            write_out();
    }
    // Writes the rest and closes; false when any write failed.
    bool close();

private:
    static constexpr std::size_t spill_size = 1 << 20;
    void write_out();

    std::FILE *file_ = nullptr;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace ril
