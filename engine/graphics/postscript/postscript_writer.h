// PostScript drawings of low level images, in the drawing editor's item
// format: three pieces from the home directory ("ps_beg1", "ps_beg2",
// "ps_end") around one item block per drawable image item.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "ril_graphics.h"

namespace ril {

// The drawing's rectangle in points: origin, size and font height.
struct ps_frame {
    int x0 = 0;
    int y0 = 0;
    int w = 500;
    int h = 500;
    int fh = 14;
};

// One buffered output stream; numbers are formatted into a reused buffer in
// the "C" form whatever the process locale.
class ps_output {
public:
    explicit ps_output(std::FILE *file) : file_(file) { buffer_.reserve(capacity); }
    ~ps_output() { flush(); }
    ps_output(const ps_output &) = delete;
    ps_output &operator=(const ps_output &) = delete;

    void text(const char *s, size_t n);
    void text(const std::string &s) { text(s.data(), s.size()); }
    void text(const char *s);
    void integer(long long v);
    void fixed6(double v);  // as "%f"
    // Writes format, each "%d" taking the next of values, "%%" one "%".
    void format(const char *format, std::initializer_list<long long> values);
    void flush();
    bool failed() const { return failed_; }

private:
    static constexpr size_t capacity = 1 << 16;
    std::FILE *file_;
    std::string buffer_;
    bool failed_ = false;
};

// A coordinate: v cut toward zero after clamping to the int32 range (NaN 0).
long long ps_cut(double v);

// Item blocks (nothing for a shape they cannot draw).
void write_ps_ellipse(ps_output &out, const ImageItem &item, const ps_frame &f);
void write_ps_line(ps_output &out, const ImageItem &item, const ps_frame &f);
void write_ps_polygon(ps_output &out, const ImageItem &item, const ps_frame &f);
void write_ps_text(ps_output &out, const ImageItem &item, const ps_frame &f);
void write_ps_polyline(ps_output &out, const ImageItem &item, const ps_frame &f);

// Reads a piece whole. 0; -306 ("Cannot open file <path>" printed).
int load_piece(const std::string &path, std::string &piece);
// Appends a piece byte for byte.
void copy_file_into(ps_output &out, const std::string &piece);

// Writes the drawing of the list at head to file. The pieces are read before
// the file is created, so a missing piece leaves an older drawing of that
// name alone. 0; -306 (message printed).
int write_postscript(const ImageItem *head, const ps_frame &f, const char *file);

}  // namespace ril
