#include "kernel/datafiles/text_file_writer.h"

#include "kernel/platform/error_detail.h"

namespace ril {

text_file_writer::~text_file_writer()
{
    if (file_)
        std::fclose(file_);
}

bool text_file_writer::open(const char *path)
{
    file_ = open_file_to_write(path);
    buffer_.clear();
    // Small files are the common case: start small and let the buffer grow
    // towards the spill size instead of taking a megabyte for every file.
    buffer_.reserve(64 * 1024);
    failed_ = false;
    return file_ != nullptr;
}

void text_file_writer::write_out()
{
    if (!file_ || buffer_.empty())
        return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        failed_ = true;
    buffer_.clear();
}

bool text_file_writer::close()
{
    if (!file_)
        return false;
    write_out();
    if (std::fclose(file_) != 0)
        failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace ril
