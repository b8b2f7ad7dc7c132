#include "kernel/datafiles/text_file_writer.h"

#include <cerrno>
#include <cstdio>

namespace ril {

bool text_file_writer::open(const char *path)
{
    buffer_.clear();
    // Small files are the common case: start small and let the buffer grow
    // towards the spill size instead of taking a megabyte for every file.
    buffer_.reserve(64 * 1024);
    write_error_ = 0;
    return file_.open(path);
}

void text_file_writer::write_out()
{
    std::FILE *out = file_.stream();
    if (!out || buffer_.empty())
        return;
    errno = 0;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), out) != buffer_.size() && write_error_ == 0)
        write_error_ = errno ? errno : EIO;
    buffer_.clear();
}

bool text_file_writer::close()
{
    if (!file_.stream())
        return false;
    write_out();
    return file_.commit(write_error_);
}

}  // namespace ril
