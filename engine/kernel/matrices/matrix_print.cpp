// print: a field or a matrix written into the reply as text lines, five
// values to a line, with index lines between them.
#include <charconv>
#include <new>
#include <string>
#include <vector>

#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/matrices/matrix_text.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/invariants.h"

namespace ril {
namespace {

constexpr int values_per_line = 5;

void append_right_aligned(std::string &line, const char *text, size_t length, size_t width)
{
    if (length < width)
        line.append(width - length, ' ');
    line.append(text, length);
}

// "%11d", a blank before an int that fills the width after another value
// (-1000000000 and below), so that no two run together.
void append_int(std::string &line, int32_t value)
{
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    const size_t length = static_cast<size_t>(result.ptr - digits);
    if (length >= 11 && !line.empty() && line.back() != ' ')
        line.push_back(' ');
    append_right_aligned(line, digits, length, 11);
}

// "%11f " of the value widened to double, in the "C" locale.
void append_float(std::string &line, float value)
{
    char digits[400];
    auto result = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                                std::chars_format::fixed, 6);
    append_right_aligned(line, digits, static_cast<size_t>(result.ptr - digits), 11);
    line.push_back(' ');
}

// "[%d] "
void append_index(std::string &line, int32_t index)
{
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, index);
    line.push_back('[');
    line.append(digits, result.ptr);
    line.append("] ");
}

int put_line(ret_buffer **reply, std::string &line)
{
    int rc = ret_buffer_put_string(reply, line.c_str());
    line.clear();
    return rc;
}

int print_field(const name_entry *field, ret_buffer **reply)
{
    std::string line;
    if (field->count <= 0)
        return put_line(reply, line);
    int rc;
    for (int32_t i = 0; i < field->count; i++) {
        if (i > 0 && i % values_per_line == 0) {
            if ((rc = put_line(reply, line)) != 0)
                return rc;
            append_index(line, i);
            if ((rc = put_line(reply, line)) != 0)
                return rc;
        }
        if (field->type == TYPE_INT)
            append_int(line, static_cast<const int32_t *>(field->data)[i]);
        else
            append_float(line, static_cast<const float *>(field->data)[i]);
    }
    return put_line(reply, line);
}

// Each row of the last dimension after the line of its index: ints as an
// int field prints them, floats as a float field.
int print_matrix_rows(const matrix_record *m, ret_buffer **reply)
{
    RIL_ASSERT(m->value_type == MATRIX_INT || m->value_type == MATRIX_FLOAT);
    const int outer = m->ndims - 1;
    const int32_t row_length = m->dims[outer];
    for (int k = 0; k < outer; k++)
        if (m->dims[k] == 0)
            return 0;  // no rows
    std::vector<int32_t> index(m->ndims, 0);
    std::string line;
    int rc;
    do {
        for (int k = 0; k < m->ndims; k++)
            append_index(line, index[k]);
        if ((rc = put_line(reply, line)) != 0)
            return rc;
        for (int32_t j = 0; j < row_length; j++) {
            index[outer] = j;
            const void *value = matrix_element(m, index.data());
            if (m->value_type == MATRIX_INT)
                append_int(line, *static_cast<const int32_t *>(value));
            else
                append_float(line, *static_cast<const float *>(value));
            if ((j + 1) % values_per_line == 0 && (rc = put_line(reply, line)) != 0)
                return rc;
        }
        index[outer] = 0;
        // The line in progress, even when empty.
        if ((rc = put_line(reply, line)) != 0)
            return rc;
    } while (next_matrix_index(index.data(), m->dims, outer));
    return 0;
}

// What print shows, and what the entry is instead.
int refuse_print(const char *path, const name_entry *entry)
{
    note_error_detail(ERR_UNKNOWN_TYPE, std::string("print shows an int or float field or a matrix, and ") + path +
                                            " is " + entry_kind_text(entry->type, entry->usage));
    return ERR_UNKNOWN_TYPE;
}

}  // namespace

int print_matrix(root_handle root, const char *path, ret_buffer **reply)
{
    name_entry *entry;
    int rc = find_entry(root, path, &entry);
    if (rc != 0)
        return rc;
    try {
        if (entry->usage == USAGE_FIELD) {
            if (entry->type != TYPE_INT && entry->type != TYPE_FLOAT)
                return refuse_print(path, entry);
            return print_field(entry, reply);
        }
        if (entry->usage != USAGE_MATRIX)
            return refuse_print(path, entry);
        if (entry->type != TYPE_STRUCT || !entry->data) {
            note_error_detail(ERR_DATA_TYPES, std::string(path) + " is a matrix entry that holds no matrix");
            return ERR_DATA_TYPES;
        }
        return print_matrix_rows(static_cast<const matrix_record *>(entry->data), reply);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
}

}  // namespace ril
