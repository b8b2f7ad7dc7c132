// Buffered binary line reading over stdio: one large buffer that grows only
// for lines longer than itself.
#include "kernel/datafiles/line_reader.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>

#include "kernel/platform/error_detail.h"
#include "kernel/platform/file_status.h"

namespace ril {
namespace {

constexpr std::size_t initial_buffer = 1 << 16;

}  // namespace

line_reader::~line_reader() { close(); }

bool line_reader::open(const char *path)
{
    close();
    if (!path)
        return false;
    // Only regular files (open_file refuses the rest without blocking):
    // their size bounds every count a header may claim.
    file_ = open_file(path, "rb");
    if (!file_)
        return false;
    struct stat st {};
    if (fstat(fileno(file_), &st) != 0) {
        note_file_error(path, false, errno);
        close();
        return false;
    }
    size_ = static_cast<long long>(st.st_size);
    origin_ = skip_byte_order_mark(file_) ? 3 : 0;
    consumed_ = origin_;
    if (capacity_ == 0) {
        buffer_.reset(new (std::nothrow) char[initial_buffer + 1]);
        if (!buffer_) {
            close();
            return false;
        }
        capacity_ = initial_buffer + 1;
    }
    return true;
}

void line_reader::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    start_ = end_ = 0;
    at_eof_ = failed_ = out_of_memory_ = false;
    consumed_ = 0;
    lines_ = 0;
}

// Moves the unread bytes to the front, grows the buffer when it is full, and
// reads more. False when nothing more could be read.
bool line_reader::fill()
{
    if (at_eof_ || !file_)
        return false;
    if (start_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    // One byte always stays free for the NUL after the last line.
    if (end_ + 1 >= capacity_) {
        std::unique_ptr<char[]> bigger(new (std::nothrow) char[capacity_ * 2]);
        if (!bigger) {
            failed_ = out_of_memory_ = true;
            return false;
        }
        std::memcpy(bigger.get(), buffer_.get(), end_);
        buffer_ = std::move(bigger);
        capacity_ *= 2;
    }
    std::size_t room = capacity_ - 1 - end_;
    std::size_t got = std::fread(buffer_.get() + end_, 1, room, file_);
    end_ += got;
    if (got < room) {
        if (std::ferror(file_))
            failed_ = true;
        at_eof_ = true;
    }
    return got > 0;
}

bool line_reader::next(char **line, std::size_t *length)
{
    if (!file_ || failed_)
        return false;
    std::size_t scanned = 0;  // bytes of the pending line already searched
    for (;;) {
        char *begin = buffer_.get() + start_;
        std::size_t avail = end_ - start_;
        char *lf = avail > scanned
                       ? static_cast<char *>(std::memchr(begin + scanned, '\n', avail - scanned))
                       : nullptr;
        if (lf) {
            std::size_t n = static_cast<std::size_t>(lf - begin);
            start_ += n + 1;
            consumed_ += static_cast<long long>(n + 1);
            if (!keep_cr_ && n > 0 && begin[n - 1] == '\r')
                n--;
            begin[n] = '\0';
            *line = begin;
            *length = n;
            lines_++;
            ended_ = true;
            return true;
        }
        scanned = avail;
        if (!fill()) {
            if (failed_)
                return false;
            begin = buffer_.get() + start_;
            std::size_t n = end_ - start_;
            if (n == 0)
                return false;
            start_ = end_;
            consumed_ += static_cast<long long>(n);
            if (!keep_cr_ && begin[n - 1] == '\r')
                n--;
            begin[n] = '\0';
            *line = begin;
            *length = n;
            lines_++;
            ended_ = false;
            return true;
        }
    }
}

bool line_reader::rewind()
{
    if (!file_ || std::fseek(file_, static_cast<long>(origin_), SEEK_SET) != 0)
        return false;
    std::clearerr(file_);
    start_ = end_ = 0;
    at_eof_ = failed_ = out_of_memory_ = false;
    consumed_ = origin_;
    lines_ = 0;
    return true;
}

bool line_reader::seek_line(long long offset)
{
    if (offset <= origin_)
        return rewind();
    const long long before = offset - 1;
    if (!file_ || std::fseek(file_, static_cast<long>(before), SEEK_SET) != 0)
        return false;
    std::clearerr(file_);
    start_ = end_ = 0;
    at_eof_ = failed_ = out_of_memory_ = false;
    consumed_ = before;
    // The rest of the line the byte before offset lies in; an LF there is a
    // line of its own, so a line starting at offset is kept.
    char *line;
    std::size_t length;
    const bool sought = next(&line, &length) || !failed_;
    lines_ = 0;
    return sought;
}

long long line_reader::remaining() const
{
    long long left = size_ - consumed_;
    return left > 0 ? left : 0;
}

}  // namespace ril
