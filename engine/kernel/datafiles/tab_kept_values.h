// The values the first pass over tab text keeps: a column of numbers as
// programs write them is read once, as the second pass would read it.
// Internal to the tab-text reader.
#pragma once

#include <cstddef>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/tab_classes.h"
#include "kernel/datafiles/tab_warnings.h"
#include "kernel/platform/large_blocks.h"

namespace ril::tab {

// The values of a column read in the first pass while every cell of it is
// empty, a noted missing value or a number as programs write numbers
// ("-12", "0.5", "1.25e-07"): the second pass then leaves the column alone,
// and a file of such columns is read once. The values are kept as the
// second pass would read them: ints while the column holds nothing but
// whole numbers, then floats. An int a float would not hold as the text
// reads (beyond 2^24, "-0") leaves the column to the second pass once it
// turns float, as a cell of another form does at once.
struct kept_column {
    bool kept = true;
    void *values = nullptr;  // int32_t or float items (alloc_sized_block)
    bool floats = false;
    bool ints_beyond_floats = false;
    text_cells cells;  // the empty cells, and numbers beyond the float range or not kept
};

struct kept_values {
    std::vector<kept_column> columns;  // those of the names line
    long kept = 0;                     // columns still kept
    long count = 0;                    // records read
    long capacity = 0;

    kept_values() = default;
    kept_values(const kept_values &) = delete;
    kept_values &operator=(const kept_values &) = delete;
    kept_values(kept_values &&) = default;
    kept_values &operator=(kept_values &&) = default;
    ~kept_values()
    {
        for (kept_column &k : columns)
            large_block_free(k.values);
    }

    void start(std::size_t n)
    {
        columns.assign(n, kept_column());
        kept = static_cast<long>(n);
    }

    void drop(kept_column &k)
    {
        if (!k.kept)
            return;
        large_block_free(k.values);
        k.values = nullptr;
        k.kept = false;
        kept--;
    }
};

// Whether a file's numbers can be kept in the first pass: no byte of a
// number ends a value there (a separator or white-space code that is a
// digit, a point, a sign or "e"), and the cells are read as numbers.
bool numbers_can_be_kept(const tab_options &opt, const byte_kinds &bytes);

// Room for one more record in every kept column: at the first record for
// as many as the rest of the file holds at that line's length (with some
// to spare), later twice as many. A column without room is left to the
// second pass. Whether any column is still kept. Threads reading shares
// of a file call it at once: the blocks are no scratch blocks until a
// field takes them.
bool make_room(kept_values &kept, std::size_t line_length, long long rest_bytes);

// The per-cell steps of the first pass are inline: it takes them for
// every cell of a file.

inline void keep_int(kept_column &k, long record, int32_t value)
{
    if (k.floats)
        static_cast<float *>(k.values)[record] = static_cast<float>(value);
    else
        static_cast<int32_t *>(k.values)[record] = value;
}

// The ints read so far as floats, from here on floats; false, the column
// dropped, when an int would read as another float.
inline bool turn_floats(kept_values &kept, kept_column &k, long records)
{
    if (k.floats)
        return true;
    if (k.ints_beyond_floats) {
        kept.drop(k);
        return false;
    }
    int32_t *ints = static_cast<int32_t *>(k.values);
    float *floats = static_cast<float *>(k.values);
    for (long i = 0; i < records; i++)
        floats[i] = static_cast<float>(ints[i]);
    k.floats = true;
    return true;
}

// The class of a whole number as whole_number_class gives it.
inline int plain_whole_class(const plain_decimal &number)
{
    if (number.digits != 10)
        return number.digits < 10 ? CLASS_INT : CLASS_WIDE;
    return number.significand <= uint64_t{INT32_MAX} + number.negative ? CLASS_INT : CLASS_WIDE;
}

// A plain number [text, stop) of class cls into record `record`.
inline void keep_number(kept_column &k, long record, const plain_decimal &number, const char *text,
                        const char *stop, int cls, long line)
{
    if (cls == CLASS_INT && !k.floats) {
        const int64_t magnitude = static_cast<int64_t>(number.significand);
        k.ints_beyond_floats = k.ints_beyond_floats || magnitude > (int64_t{1} << 24) ||
                               (number.negative && magnitude == 0);
        keep_int(k, record, static_cast<int32_t>(number.negative ? -magnitude : magnitude));
        return;
    }
    const std::size_t n = static_cast<std::size_t>(stop - text);
    static_cast<float *>(k.values)[record] = note_plain_float(text, n, number, k.cells, line);
}

// Keeps the cell at p (white space before it skipped) as record kept.count of
// the column, p left past its value, with its class; false, p as it was,
// for a cell of another form (quoted, a word, blanks around a number),
// which the classification reads instead.
inline bool keep_cell(kept_values &kept, kept_column &k, const unsigned char *&p, const unsigned char *end,
                      const tab_options &opt, const byte_kinds &bytes, long line, int *cls)
{
    const long record = kept.count;
    const char *text = reinterpret_cast<const char *>(p);
    if (p == end || bytes.kind[*p] == KIND_STOP) {
        *cls = CLASS_INT;  // empty
        keep_int(k, record, opt.has_missing ? opt.missing : 0);
        if (!opt.has_missing)
            k.cells.empty.note(text, 0, line);
        return true;
    }
    plain_decimal number;
    const char *stop = scan_plain_decimal(text, reinterpret_cast<const char *>(end), &number);
    if (!stop) {
        // A number starts with a digit or a minus and a digit, and no
        // notation holds a digit (nor ends inside a number here, see
        // numbers_can_be_kept): only a cell that is no number can be one.
        const std::size_t n = missing_notation_length(p, end, opt);
        if (n == 0)
            return false;
        *cls = CLASS_INT;
        keep_int(k, record, opt.missing);
        p += n;
        return true;
    }
    if (stop < reinterpret_cast<const char *>(end) && bytes.kind[static_cast<unsigned char>(*stop)] != KIND_STOP)
        return false;
    *cls = number.whole ? plain_whole_class(number) : CLASS_FLOAT;
    if ((*cls != CLASS_INT || k.floats) && !turn_floats(kept, k, record))
        return false;
    keep_number(k, record, number, text, stop, *cls, line);
    p = reinterpret_cast<const unsigned char *>(stop);
    return true;
}

// The kept columns from `col` on of a line that ends before them: their
// cells are empty.
inline void keep_missing_cells(kept_values *kept, std::size_t col, const tab_options &opt, long line)
{
    for (; kept && col < kept->columns.size(); col++) {
        kept_column &k = kept->columns[col];
        if (!k.kept)
            continue;
        keep_int(k, kept->count, opt.has_missing ? opt.missing : 0);
        if (!opt.has_missing)
            k.cells.empty.note("", 0, line);
    }
}

// Whether a kept column can be a field of the type: ints for an int field,
// floats for a float field (ints too, turned floats if they read as the
// same).
bool kept_column_fits(kept_values &kept, kept_column &k, int type);

// The fields the first pass read whole (one reader) take its values, and
// kept_cells what they met; kept_fields flags them.
int take_kept_values(kept_values &kept, data_file_state &st, std::vector<text_cells> &kept_cells,
                     std::vector<char> &kept_fields);

}  // namespace ril::tab
