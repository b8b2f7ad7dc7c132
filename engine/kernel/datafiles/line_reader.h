// Reading text files line by line, in binary, lines of any length. A CR
// before the LF belongs to the line end, so files written on either system
// read alike; readers that treat the CR as text of the line keep it. A
// UTF-8 byte-order mark at the start of the file (as spreadsheet programs
// write "UTF-8 CSV") is no part of the first line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

namespace ril {

class line_reader {
public:
    line_reader() = default;
    ~line_reader();
    line_reader(const line_reader &) = delete;
    line_reader &operator=(const line_reader &) = delete;

    // Opens a regular file for reading; false when it cannot be opened or is
    // no regular file.
    bool open(const char *path);
    void close();

    // The next line without its line end (LF, CR LF, or the end of the file),
    // NUL-terminated in place; the text may be changed until the next call.
    // False at the end of the file or after a read error.
    bool next(char **line, std::size_t *length);

    // Back to the first line (past a byte-order mark). False when the file
    // cannot be repositioned.
    bool rewind();
    // To the first line that starts at or after byte offset of the file (a
    // line begins after each LF); the next line handed out is that one.
    // False when the file cannot be repositioned or read.
    bool seek_line(long long offset);
    // The file offset of the next line's first byte.
    long long position() const { return consumed_; }
    // Lines handed out since the file was opened or rewound: the number of
    // the last one, from 1 (after seek_line, counted from the line sought).
    long line_number() const { return lines_; }
    // Whether the last line handed out ended in a line end (LF), as every
    // line but a last one cut short does.
    bool last_line_ended() const { return ended_; }
    // Whether the file begins with a byte-order mark.
    bool has_byte_order_mark() const { return origin_ > 0; }

    // Keep a CR before the LF (and at the end of the file) as the line's
    // last character instead of dropping it with the line end.
    void keep_carriage_returns(bool keep) { keep_cr_ = keep; }

    // Bytes of the file after the last line handed out: what the rest of the
    // file can still hold.
    long long remaining() const;

    // True when a read failed (as opposed to reaching the end of the file).
    bool failed() const { return failed_; }
    // True when a line did not fit into memory.
    bool out_of_memory() const { return out_of_memory_; }

private:
    bool fill();

    std::FILE *file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t start_ = 0;  // first unread byte in buffer_
    std::size_t end_ = 0;    // one past the last byte read into buffer_
    bool at_eof_ = false;
    bool failed_ = false;
    bool out_of_memory_ = false;
    bool keep_cr_ = false;
    bool ended_ = true;
    long long size_ = 0;      // file size when opened
    long long origin_ = 0;    // offset of the first line: 3 after a byte-order mark
    long long consumed_ = 0;  // bytes handed out as lines and line ends
    long lines_ = 0;
};

}  // namespace ril
