// The bracketed list of the "matrix" command: "[1, 2; 3, 4]".
//
// A value is an optional "-" and digits with at most one "."; values are
// separated by "," and/or white space, ";" ends a row and "]" the list
// (what follows it is not read). "+1", "1e5" and any other character are
// refused.
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <new>
#include <vector>

#include "kernel/matrices/matrix_text.h"
#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads one value at *at; false when the text there is no value or runs on
// into something that is neither a separator nor the end of a row or list.
bool read_list_value(const char **at, float *value)
{
    const char *start = *at;
    const char *p = start;
    if (*p == '-')
        p++;
    int digits = 0, points = 0;
    for (; is_digit(*p) || *p == '.'; p++) {
        if (*p == '.')
            points++;
        else
            digits++;
    }
    if (digits == 0 || points > 1)
        return false;
    if (*p != '\0' && !is_c_space(*p) && *p != ',' && *p != ';' && *p != ']')
        return false;
    // from_chars takes no "+" and treats "-" itself; the text is plain here.
    auto result = std::from_chars(start, p, *value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        double wide;
        std::from_chars(start, p, wide, std::chars_format::fixed);
        *value = static_cast<float>(wide);
    } else if (result.ec != std::errc() || result.ptr != p) {
        return false;
    }
    *at = p;
    return true;
}

int parse_rows(const char *text, std::vector<std::vector<float>> &rows)
{
    const char *p = text;
    while (is_c_space(*p))
        p++;
    if (*p++ != '[')
        return ERR_BAD_PARAMETERS;
    std::vector<float> row;
    bool value_owed = false;  // after a ","
    for (;;) {
        while (is_c_space(*p))
            p++;
        const char c = *p;
        if (c == ']' || c == ';') {
            if (value_owed)
                return ERR_BAD_PARAMETERS;
            rows.push_back(std::move(row));
            row.clear();
            p++;
            if (c == ']')
                return 0;
        } else if (c == ',') {
            if (value_owed || row.empty())
                return ERR_BAD_PARAMETERS;
            value_owed = true;
            p++;
        } else if (c == '-' || c == '.' || is_digit(c)) {
            float value;
            if (!read_list_value(&p, &value))
                return ERR_BAD_PARAMETERS;
            row.push_back(value);
            value_owed = false;
        } else {
            return ERR_BAD_PARAMETERS;  // any other character, or no "]"
        }
    }
}

}  // namespace

int parse_matrix_list(const char *text, matrix_record **out)
{
    *out = nullptr;
    std::vector<std::vector<float>> rows;
    int rc;
    try {
        rc = parse_rows(text, rows);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    if (rc != 0)
        return rc;
    const size_t columns = rows[0].size();
    if (columns == 0)
        return ERR_BAD_PARAMETERS;
    for (const std::vector<float> &row : rows)
        if (row.size() != columns)
            return ERR_BAD_PARAMETERS;

    matrix_record *m = static_cast<matrix_record *>(calloc(1, sizeof(matrix_record)));
    if (!m)
        return ERR_NO_MEMORY;
    m->value_type = MATRIX_FLOAT;
    m->layout = MATRIX_NESTED;
    m->ndims = rows.size() == 1 ? 1 : 2;
    m->dims = static_cast<int32_t *>(malloc(sizeof(int32_t) * 2));
    if (!m->dims) {
        free(m);
        return ERR_NO_MEMORY;
    }
    if (m->ndims == 1) {
        m->dims[0] = static_cast<int32_t>(columns);
    } else {
        m->dims[0] = static_cast<int32_t>(rows.size());
        m->dims[1] = static_cast<int32_t>(columns);
    }
    if ((rc = alloc_matrix_values(MATRIX_FLOAT, m->dims, m->ndims, &m->values)) != 0) {
        free_matrix_record(m);
        return rc;
    }
    if (m->ndims == 1) {
        memcpy(m->values, rows[0].data(), columns * sizeof(float));
    } else {
        float **row_pointers = static_cast<float **>(m->values);
        for (size_t i = 0; i < rows.size(); i++)
            memcpy(row_pointers[i], rows[i].data(), columns * sizeof(float));
    }
    *out = m;
    return 0;
}

}  // namespace ril
