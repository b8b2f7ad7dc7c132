// The bracketed list of the "matrix" command: "[1, 2; 3, 4]".
//
// A value is an optional "-", digits with at most one "." and optionally an
// exponent ("1.5e-07", as a float is shown and substituted); values are
// separated by "," and/or white space, ";" ends a row and "]" the list
// (what follows it is not read). "+1", any other character and a number
// beyond the float range are refused, each with a detail line that names
// what is wrong.
#include <stdlib.h>
#include <string.h>

#include <new>
#include <string>
#include <vector>

#include "kernel/interpreter/messages.h"
#include "kernel/matrices/matrix_text.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

int refuse_list(const std::string &what)
{
    note_error_detail(ERR_BAD_PARAMETERS, what);
    return ERR_BAD_PARAMETERS;
}

// What follows a value: a separator, the end of a row or of the list.
bool ends_value(char c)
{
    return c == '\0' || is_c_space(c) || c == ',' || c == ';' || c == ']';
}

// Reads one value at *at; refuses, naming the value, text there that is no
// value or runs on into something that is neither a separator nor the end
// of a row or list.
// *zeroed receives the first number too small for a float.
int read_list_value(const char **at, float *value, std::string *zeroed)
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
    if (digits > 0)
        p = exponent_end(p);
    if (digits == 0 || points > 1 || !ends_value(*p)) {
        const char *word_end = p;
        while (!ends_value(*word_end))
            word_end++;
        return refuse_list("Invalid value " + shown_value_text(start, static_cast<size_t>(word_end - start)) +
                           " in the list of matrix (a number such as 2, -0.5 or 1e-07)");
    }
    // A number beyond the float range is refused, as setdata and loadm
    // refuse it; one too small for a float reads as 0, which is told once.
    const size_t length = static_cast<size_t>(p - start);
    if (read_float_text(start, length, value) == number_reading::beyond_range)
        return refuse_list("Invalid value " + shown_value_text(start, length) +
                           " in the list of matrix (a number within the float range)");
    if (*value == 0.0f && read_double(start) != 0.0 && zeroed->empty())
        *zeroed = shown_value_text(start, length);
    *at = p;
    return 0;
}

int parse_rows(const char *text, std::vector<std::vector<float>> &rows, std::string &zeroed)
{
    const char *p = text;
    while (is_c_space(*p))
        p++;
    if (*p == '\0')
        return refuse_list("Missing list of matrix, as in matrix m [1, 2; 3, 4]");
    if (*p++ != '[')
        return refuse_list("The list of matrix begins with [, as in matrix m [1, 2; 3, 4]");
    std::vector<float> row;
    bool value_owed = false;  // after a ","
    for (;;) {
        while (is_c_space(*p))
            p++;
        const char c = *p;
        if (c == ']' || c == ';') {
            if (value_owed)
                return refuse_list(std::string("A value is missing after , in the list of matrix, before ") + c);
            rows.push_back(std::move(row));
            row.clear();
            p++;
            if (c == ']')
                return 0;
        } else if (c == ',') {
            if (value_owed || row.empty())
                return refuse_list("A value is missing before , in the list of matrix");
            value_owed = true;
            p++;
        } else if (c == '-' || c == '.' || is_digit(c)) {
            float value;
            if (int rc = read_list_value(&p, &value, &zeroed); rc != 0)
                return rc;
            row.push_back(value);
            value_owed = false;
        } else if (c == '\0') {
            return refuse_list("The list of matrix has no closing ]");
        } else {
            return refuse_list("Invalid value " + shown_value_text(p, strcspn(p, " \t\n\r\v\f,;]")) +
                               " in the list of matrix (a number such as 2, -0.5 or 1e-07)");
        }
    }
}

// Every row as long as the first, which holds a value.
int check_row_lengths(const std::vector<std::vector<float>> &rows)
{
    const size_t columns = rows[0].size();
    for (size_t r = 0; r < rows.size(); r++) {
        if (rows[r].empty())
            return refuse_list(rows.size() == 1 ? std::string("The list of matrix holds no values")
                                                : "Row " + std::to_string(r + 1) + " of the list of matrix holds no values");
        if (rows[r].size() != columns)
            return refuse_list("Row " + std::to_string(r + 1) + " of the list of matrix holds " +
                               std::to_string(rows[r].size()) + (rows[r].size() == 1 ? " value" : " values") +
                               ", row 1 " + std::to_string(columns));
    }
    return 0;
}

}  // namespace

int parse_matrix_list(const char *text, matrix_record **out)
{
    *out = nullptr;
    std::vector<std::vector<float>> rows;
    std::string zeroed;
    int rc;
    try {
        rc = parse_rows(text, rows, zeroed);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    if (rc == 0)
        rc = check_row_lengths(rows);
    if (rc != 0)
        return rc;
    if (!zeroed.empty()) {
        const std::string warning = "Warning: " + zeroed + " in the list of matrix is too small for a float: it is read as 0";
        msg_print(warning.c_str());
    }
    const size_t columns = rows[0].size();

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
