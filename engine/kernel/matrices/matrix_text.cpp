// The matrix file "ril_matrix":
//
//   ril_matrix
//   name: <entry path>
//   type: <1 int | 2 float>
//   ndims: <n>
//   dimensions: d0 ... dn-1
//   one line per innermost row, per value a blank and the int, or the
//   shortest text that reads back as the same float
//
// Numbers are written and read in the "C" locale whatever the process
// locale is. A file is trusted for nothing: its counts are checked against
// the bytes that follow before anything is allocated.
#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/matrices/matrix_text.h"
#include "kernel/numbers/numbers.h"
#include "kernel/platform/error_detail.h"
#include "kernel/numbers/value_text.h"
#include <stdlib.h>
#include <string.h>

namespace ril {
namespace {

constexpr size_t write_chunk = 1 << 16;

// ---- Writing ---------------------------------------------------------------

class text_writer {
public:
    explicit text_writer(FILE *out) : out_(out) { text_.reserve(write_chunk + 256); }

    void put(std::string_view piece)
    {
        text_.append(piece);
        if (text_.size() >= write_chunk)
            flush();
    }

    void put_int(int64_t value)
    {
        char digits[24];
        auto result = std::to_chars(digits, digits + sizeof digits, value);
        text_.append(digits, result.ptr);
    }

    // Six decimals would lose small values (a transform's output divided
    // by its cells) on the way to disk.
    void put_float(float value) { append_shortest_float(text_, value); }

    void end_line()
    {
        text_.push_back('\n');
        if (text_.size() >= write_chunk)
            flush();
    }

    bool finish()
    {
        flush();
        return ok_ && fflush(out_) == 0;
    }

private:
    void flush()
    {
        if (!text_.empty() && fwrite(text_.data(), 1, text_.size(), out_) != text_.size())
            ok_ = false;
        text_.clear();
    }

    FILE *out_;
    std::string text_;
    bool ok_ = true;
};

// ---- Reading ---------------------------------------------------------------

struct text_cursor {
    const char *at;
    const char *end;

    size_t left() const { return static_cast<size_t>(end - at); }

    // The next line without its line end (a CR before the LF is dropped);
    // *ended, when asked, tells whether a line end followed it.
    bool line(std::string_view &out, bool *ended = nullptr)
    {
        if (at >= end)
            return false;
        const char *start = at;
        while (at < end && *at != '\n')
            at++;
        const char *stop = at;
        if (ended)
            *ended = at < end;
        if (at < end)
            at++;
        if (stop > start && stop[-1] == '\r')
            stop--;
        out = std::string_view(start, static_cast<size_t>(stop - start));
        return true;
    }

    void skip_space()
    {
        while (at < end && is_c_space(*at))
            at++;
    }

    std::string_view word()
    {
        skip_space();
        const char *start = at;
        while (at < end && !is_c_space(*at))
            at++;
        return std::string_view(start, static_cast<size_t>(at - start));
    }

    // A "+" before a digit or "." is read as scanf reads it.
    void skip_plus()
    {
        if (at + 1 < end && *at == '+' && ((at[1] >= '0' && at[1] <= '9') || at[1] == '.'))
            at++;
    }

    // A whole number of Int's range; false when none stands next.
    template <class Int>
    bool read_integer(Int &value)
    {
        skip_space();
        skip_plus();
        auto result = std::from_chars(at, end, value);
        if (result.ec != std::errc())
            return false;
        at = result.ptr;
        return true;
    }
};

// A header line "key: value": begins with the key and holds a blank.
bool header_line(text_cursor &in, std::string_view key, std::string_view &value)
{
    std::string_view line;
    if (!in.line(line) || line.substr(0, key.size()) != key)
        return false;
    size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return false;
    value = line.substr(blank + 1);
    return true;
}

// The number after the blank and any further white space, as atoi reads it.
int64_t header_number(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        at++;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    int64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value < (int64_t{1} << 40))
        value = value * 10 + (text[at++] - '0');
    return negative ? -value : value;
}

// Product of dims[0, count), or limit + 1 as soon as it passes limit.
uint64_t bounded_product(const int32_t *dims, int count, uint64_t limit)
{
    uint64_t product = 1;
    for (int k = 0; k < count; k++)
        if (dims[k] == 0)
            return 0;
    for (int k = 0; k < count; k++) {
        product *= static_cast<uint64_t>(dims[k]);
        if (product > limit)
            return limit + 1;
    }
    return product;
}

// The value `word`, a whole word of the matrix's type. False with
// *problem naming the value when it is none.
bool read_value(std::string_view word, int32_t value_type, void *item, std::string &problem)
{
    const std::string shown = "the value " + shown_value_text(word.data(), word.size());
    if (value_type == MATRIX_INT) {
        switch (read_int32_text(word.data(), word.size(), static_cast<int32_t *>(item))) {
        case number_reading::number:
            return true;
        case number_reading::beyond_range:
            problem = shown + " does not fit 32 bits";
            return false;
        default:
            problem = shown + " is no whole number";
            return false;
        }
    }
    switch (read_float_text(word.data(), word.size(), static_cast<float *>(item))) {
    case number_reading::number:
        return true;
    case number_reading::beyond_range:
        problem = shown + " is beyond the float range";
        return false;
    default:
        problem = shown + " is no number";
        return false;
    }
}

bool is_blank(std::string_view text)
{
    for (char c : text)
        if (!is_c_space(c))
            return false;
    return true;
}

// What is wrong with the line of row `row` (from 0) of `rows`, which holds
// `held` values where a row holds row_length, and which a line end ends or
// not: more values, a last line the file may have been cut inside, fewer
// values.
std::string row_problem(long line, int64_t row, int64_t rows, int64_t held, int32_t row_length, bool ended)
{
    const std::string where = "row " + std::to_string(row + 1) + " of " + std::to_string(rows);
    const std::string at = "line " + std::to_string(line);
    if (held > row_length)
        return at + " holds " + count_text(held, "value") + ", " + std::to_string(held - row_length) +
               " more than the " + std::to_string(row_length) + " of " + where;
    if (!ended)
        return "it ends inside " + at + ", " + where +
               ": no line end after its last value, which may be cut (end the line if it is whole)";
    return at + " holds " + std::to_string(held) + " of the " + count_text(row_length, "value") + " of " + where +
           ": " + count_text(row_length - held, "value") + (row_length - held == 1 ? " is" : " are") + " missing";
}

// The values, one row a line as savem writes them, blank lines between
// rows skipped; `line` is the number of the file's line before the first
// row. A row of other than the header's last dimension of values, a last
// row without its line end (the file may have been cut inside its last
// value) and a file that ends before its last row fail with *problem
// naming the line.
int read_values(text_cursor &in, long line, matrix_record *m, std::string &problem)
{
    const int outer = m->ndims - 1;
    const int32_t row_length = m->dims[outer];
    if (row_length == 0 || matrix_value_count(m) == 0)
        return 0;
    const int64_t rows = matrix_value_count(m) / row_length;
    const size_t item_size = m->value_type == MATRIX_INT ? sizeof(int32_t) : sizeof(float);
    std::vector<int32_t> index(m->ndims, 0);
    int64_t row = 0;
    do {
        std::string_view text;
        bool ended = false;
        do {
            if (!in.line(text, &ended)) {
                problem = "it ends after line " + std::to_string(line) + ", after " + std::to_string(row) + " of the " +
                          count_text(rows, "row") + " its header gives";
                return ERR_GENERAL;
            }
            line++;
        } while (is_blank(text));
        text_cursor values{text.data(), text.data() + text.size()};
        char *items = static_cast<char *>(matrix_element(m, index.data()));
        int64_t held = 0;
        for (std::string_view word = values.word(); !word.empty(); word = values.word(), held++)
            if (ended && held < row_length &&
                !read_value(word, m->value_type, items + static_cast<size_t>(held) * item_size, problem))
                return ERR_GENERAL;
        if (held != row_length || !ended) {
            problem = row_problem(line, row, rows, held, row_length, ended);
            return ERR_GENERAL;
        }
        row++;
    } while (next_matrix_index(index.data(), m->dims, outer));
    return 0;
}

// The number of the line that text[at] lies on, from 1.
long line_at(const char *text, size_t at)
{
    long line = 1;
    for (size_t i = 0; i < at; i++)
        line += text[i] == '\n';
    return line;
}

}  // namespace

int write_matrix_text(FILE *out, const char *name, const matrix_record *m)
{
    text_writer text(out);
    text.put("ril_matrix\nname: ");
    text.put(name);
    text.put("\ntype: ");
    text.put_int(m->value_type);
    text.put("\nndims: ");
    text.put_int(m->ndims);
    text.put("\ndimensions:");
    for (int k = 0; k < m->ndims; k++) {
        text.put(" ");
        text.put_int(m->dims[k]);
    }
    text.end_line();

    const int outer = m->ndims - 1;
    const int32_t row_length = m->dims[outer];
    bool any_row = true;
    for (int k = 0; k < outer; k++)
        if (m->dims[k] == 0)
            any_row = false;
    std::vector<int32_t> index(m->ndims, 0);
    while (any_row) {
        for (int32_t j = 0; j < row_length; j++) {
            index[outer] = j;
            const void *value = matrix_element(m, index.data());
            text.put(" ");
            if (m->value_type == MATRIX_INT)
                text.put_int(*static_cast<const int32_t *>(value));
            else
                text.put_float(*static_cast<const float *>(value));
        }
        index[outer] = 0;
        text.end_line();
        any_row = next_matrix_index(index.data(), m->dims, outer);
    }
    return text.finish() ? 0 : ERR_FILE_OPEN;
}

int read_matrix_header(const char *data, size_t size, matrix_header &h)
{
    text_cursor in{data, data + size};
    std::string_view line, type_text, ndims_text, unused_name;
    if (!in.line(line) || line != "ril_matrix")
        return ERR_GENERAL;
    if (!header_line(in, "name:", unused_name) || !header_line(in, "type:", type_text) ||
        !header_line(in, "ndims:", ndims_text))
        return ERR_GENERAL;
    h.value_type = header_number(type_text);
    h.ndims = header_number(ndims_text);
    if (h.ndims < 1 || h.ndims > MATRIX_MAX_DIMS)
        return ERR_GENERAL;
    if (in.word().substr(0, 11) != "dimensions:")
        return ERR_GENERAL;
    for (int k = 0; k < h.ndims; k++) {
        int64_t d;
        if (!in.read_integer(d) || d < 0 || d > std::numeric_limits<int32_t>::max())
            return ERR_GENERAL;
        h.dims[k] = static_cast<int32_t>(d);
    }
    h.values_at = static_cast<size_t>(in.at - data);
    return 0;
}

uint64_t matrix_text_bound(const matrix_header &h)
{
    // Far more than a written value, its blank and a line end take, so
    // hand-made files with wide columns read as well.
    constexpr uint64_t most_per_value = 256;
    const uint64_t limit = std::numeric_limits<uint64_t>::max() / 2 / most_per_value;
    const uint64_t values = bounded_product(h.dims, static_cast<int>(h.ndims), limit);
    return h.values_at + (values > limit ? limit : values) * most_per_value + most_per_value;
}

int read_matrix_text(const char *data, size_t size, matrix_record **out, std::string *problem)
{
    *out = nullptr;
    std::string why;
    matrix_header h;
    int rc = read_matrix_header(data, size, h);
    if (rc != 0)
        return rc;
    text_cursor in{data + h.values_at, data + size};
    const int64_t value_type = h.value_type;
    const int64_t ndims = h.ndims;
    const int32_t *dims = h.dims;
    if (value_type != MATRIX_INT && value_type != MATRIX_FLOAT) {
        if (problem)
            *problem = "the value type " + std::to_string(value_type) + " is neither 1 (int) nor 2 (float)";
        return ERR_NO_MEMORY;
    }

    // Each value takes at least two bytes (" 1") and each row its line end.
    const uint64_t left = in.left();
    if (bounded_product(dims, static_cast<int>(ndims), left / 2) > left / 2 ||
        bounded_product(dims, static_cast<int>(ndims) - 1, left) > left) {
        if (problem)
            *problem = "the " + std::to_string(left) + " bytes after its header cannot hold the values its dimensions give";
        return ERR_GENERAL;
    }
    // The values begin on the line after the dimensions, which hold
    // nothing more.
    const long dimensions_line = line_at(data, h.values_at);
    std::string_view rest;
    if (in.line(rest) && !is_blank(rest)) {
        if (problem)
            *problem = "line " + std::to_string(dimensions_line) + " holds more than the " +
                       count_text(ndims, "dimension") + " its ndims line gives";
        return ERR_GENERAL;
    }

    matrix_record *m = static_cast<matrix_record *>(calloc(1, sizeof(matrix_record)));
    if (!m)
        return ERR_NO_MEMORY;
    m->value_type = static_cast<int32_t>(value_type);
    m->ndims = static_cast<int32_t>(ndims);
    m->layout = MATRIX_NESTED;
    m->dims = static_cast<int32_t *>(malloc(sizeof(int32_t) * ndims));
    if (!m->dims) {
        free(m);
        return ERR_NO_MEMORY;
    }
    memcpy(m->dims, dims, sizeof(int32_t) * ndims);
    rc = alloc_matrix_values(m->value_type, m->dims, m->ndims, &m->values);
    if (rc == 0)
        rc = read_values(in, dimensions_line, m, why);
    if (rc != 0) {
        free_matrix_record(m);
        if (problem)
            *problem = why;
        return rc;
    }
    *out = m;
    return 0;
}

}  // namespace ril
