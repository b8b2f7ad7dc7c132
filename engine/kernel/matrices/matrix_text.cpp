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
};

bool is_blank(std::string_view text)
{
    for (char c : text)
        if (!is_c_space(c))
            return false;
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

// A dimension: a whole word of digits (a "+" before them allowed) within
// the int32 range.
bool read_dimension(std::string_view word, int32_t &dimension)
{
    if (word.size() > 1 && word[0] == '+')
        word.remove_prefix(1);
    if (word.empty() || word[0] < '0' || word[0] > '9')
        return false;
    int64_t value = 0;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    if (result.ec != std::errc() || result.ptr != word.data() + word.size() || value < 0 ||
        value > std::numeric_limits<int32_t>::max())
        return false;
    dimension = static_cast<int32_t>(value);
    return true;
}

// Reads the header a line at a time, for a refusal to name the line and
// what is wrong with it.
struct header_reader {
    text_cursor in;
    matrix_header &h;
    std::string &problem;
    long number = 0;        // of the line last read, from 1
    std::string_view line;  // that line

    int refuse(const std::string &what, int code = ERR_GENERAL)
    {
        problem = what;
        return code;
    }

    // "line 4, "ndims: 0", gives ..."
    int refuse_line(const std::string &what, int code = ERR_GENERAL)
    {
        return refuse("line " + std::to_string(number) + ", \"" + shown_value_text(line.data(), line.size()) + "\", " +
                          what,
                      code);
    }

    // The next line, which should be the `key` line; false when the text
    // ends first.
    bool next(const char *key)
    {
        bool ended = false;
        if (!in.line(line, &ended)) {
            h.text_ends_inside = true;
            refuse(number == 0 ? std::string("it is empty")
                               : "it ends after line " + std::to_string(number) + ", before its " + key + " line");
            return false;
        }
        number++;
        // A line without its line end may go on where the text was cut.
        h.text_ends_inside = !ended;
        return true;
    }

    // The next line as "key value": it begins with the key and holds a
    // blank; the text after the blank.
    bool keyed(const char *key, const char *example, std::string_view &value)
    {
        if (!next(key))
            return false;
        const size_t blank = line.find(' ');
        if (line.substr(0, strlen(key)) != key || blank == std::string_view::npos) {
            refuse_line(std::string("is no ") + key + " line (such as " + example + "), which follows line " +
                        std::to_string(number - 1));
            return false;
        }
        value = line.substr(blank + 1);
        return true;
    }

    int first_line()
    {
        if (!next("ril_matrix"))
            return ERR_GENERAL;
        if (line == "ril_matrix")
            return 0;
        if (line.substr(0, 10) == "ril_matrix")
            return refuse_line("holds more than ril_matrix, which the first line of a matrix file holds alone");
        return refuse_line("is not ril_matrix: no matrix file");
    }

    // After any blank lines, "dimensions:" and just the ndims line's count
    // of dimensions, then a line end.
    int dimensions_line()
    {
        do
            if (!next("dimensions:"))
                return ERR_GENERAL;
        while (is_blank(line));
        text_cursor words{line.data(), line.data() + line.size()};
        const std::string_view first = words.word();
        if (first.substr(0, 11) != "dimensions:")
            return refuse_line("is no dimensions: line (such as dimensions: 2 3), which follows the ndims: line");
        std::string_view word = first.substr(11);
        if (word.empty())
            word = words.word();
        int64_t given = 0;
        for (; !word.empty(); word = words.word(), given++)
            if (given < h.ndims && !read_dimension(word, h.dims[given]))
                return refuse_line("gives " + shown_value_text(word.data(), word.size()) + " as dimension " +
                                   std::to_string(given + 1) + ", and a dimension is a whole number from 0 to " +
                                   std::to_string(std::numeric_limits<int32_t>::max()));
        if (given != h.ndims)
            return refuse_line("gives " + count_text(given, "dimension") + ", " +
                               std::to_string(given < h.ndims ? h.ndims - given : given - h.ndims) +
                               (given < h.ndims ? " fewer" : " more") + " than the " + std::to_string(h.ndims) +
                               " its ndims: line gives");
        if (h.text_ends_inside)
            return refuse("it ends inside line " + std::to_string(number) +
                          ", its dimensions line: no line end after its last dimension, which may be cut (end "
                          "the line if it is whole)");
        h.dimensions_line = number;
        return 0;
    }
};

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

// Reads `word` into item as a value of the matrix's type.
number_reading read_value(std::string_view word, int32_t value_type, void *item)
{
    if (value_type == MATRIX_INT)
        return read_int32_text(word.data(), word.size(), static_cast<int32_t *>(item));
    return read_float_text(word.data(), word.size(), static_cast<float *>(item));
}

// What is wrong with `word`, value `held` (from 0) of row `row` of `rows`
// on line `line`, which reads as no value of the matrix's type.
std::string value_problem(long line, std::string_view word, int64_t held, int64_t row, int64_t rows,
                          int32_t value_type, number_reading reading)
{
    const bool ints = value_type == MATRIX_INT;
    const char *why = reading == number_reading::beyond_range
                          ? (ints ? "does not fit 32 bits" : "is beyond the float range")
                          : (ints ? "is no whole number" : "is no number");
    return "line " + std::to_string(line) + " holds " + shown_value_text(word.data(), word.size()) + " as value " +
           std::to_string(held + 1) + " of row " + std::to_string(row + 1) + " of " + std::to_string(rows) +
           ", which " + why;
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
        for (std::string_view word = values.word(); !word.empty(); word = values.word(), held++) {
            if (!ended || held >= row_length)
                continue;
            const number_reading reading =
                read_value(word, m->value_type, items + static_cast<size_t>(held) * item_size);
            if (reading != number_reading::number) {
                problem = value_problem(line, word, held, row, rows, m->value_type, reading);
                return ERR_GENERAL;
            }
        }
        if (held != row_length || !ended) {
            problem = row_problem(line, row, rows, held, row_length, ended);
            return ERR_GENERAL;
        }
        row++;
    } while (next_matrix_index(index.data(), m->dims, outer));
    return 0;
}

// The values after the header h of the text, into a new record.
int read_matrix_values(const char *data, size_t size, const matrix_header &h, matrix_record **out,
                       std::string &problem)
{
    text_cursor in{data + h.values_at, data + size};
    const int ndims = static_cast<int>(h.ndims);
    // Each value takes at least two bytes ("1 ", the last one's line end
    // too) and each row its line end, but for a last line end a cut took.
    const uint64_t left = in.left() + 1;
    if (bounded_product(h.dims, ndims, left / 2) > left / 2 || bounded_product(h.dims, ndims - 1, left) > left) {
        problem = "line " + std::to_string(h.dimensions_line) + " gives more values than the " +
                  count_text(static_cast<long>(in.left()), "byte") + " after it can hold";
        return ERR_GENERAL;
    }
    matrix_record *m = static_cast<matrix_record *>(calloc(1, sizeof(matrix_record)));
    if (!m)
        return ERR_NO_MEMORY;
    m->value_type = static_cast<int32_t>(h.value_type);
    m->ndims = ndims;
    m->layout = MATRIX_NESTED;
    const size_t dims_size = sizeof(int32_t) * static_cast<size_t>(ndims);
    m->dims = static_cast<int32_t *>(malloc(dims_size));
    if (!m->dims) {
        free(m);
        return ERR_NO_MEMORY;
    }
    memcpy(m->dims, h.dims, dims_size);
    int rc = alloc_matrix_values(m->value_type, m->dims, m->ndims, &m->values);
    if (rc == 0)
        rc = read_values(in, h.dimensions_line, m, problem);
    if (rc != 0) {
        free_matrix_record(m);
        return rc;
    }
    *out = m;
    return 0;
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

int read_matrix_header(const char *data, size_t size, matrix_header &h, std::string *problem)
{
    std::string why;
    header_reader reader{{data, data + size}, h, why, 0, {}};
    h.text_ends_inside = false;
    std::string_view type_text, ndims_text, unused_name;
    int rc = reader.first_line();
    if (rc == 0 && !(reader.keyed("name:", "name: m", unused_name) && reader.keyed("type:", "type: 2", type_text)))
        rc = ERR_GENERAL;
    const long type_line = reader.number;
    const std::string_view type_line_text = reader.line;
    if (rc == 0 && !reader.keyed("ndims:", "ndims: 2", ndims_text))
        rc = ERR_GENERAL;
    if (rc == 0) {
        h.value_type = header_number(type_text);
        h.ndims = header_number(ndims_text);
        if (h.ndims < 1 || h.ndims > MATRIX_MAX_DIMS)
            rc = reader.refuse_line("gives no dimension count from 1 to " + std::to_string(MATRIX_MAX_DIMS));
    }
    if (rc == 0)
        rc = reader.dimensions_line();
    // The value type is judged once the rest of the header is whole.
    if (rc == 0 && h.value_type != MATRIX_INT && h.value_type != MATRIX_FLOAT) {
        reader.number = type_line;
        reader.line = type_line_text;
        rc = reader.refuse_line("gives the value type " + std::to_string(h.value_type) +
                                    ", neither 1 (int) nor 2 (float)",
                                ERR_NO_MEMORY);
    }
    if (rc != 0 && problem)
        *problem = why;
    h.values_at = static_cast<size_t>(reader.in.at - data);
    return rc;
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
    int rc = read_matrix_header(data, size, h, &why);
    if (rc == 0)
        rc = read_matrix_values(data, size, h, out, why);
    if (rc != 0 && problem)
        *problem = why;
    return rc;
}

}  // namespace ril
