// std::to_chars and std::from_chars give exactly printf's and strtod's
// results in the "C" locale; strtod only handles what from_chars does not
// take whole (leading blanks, "+", hexadecimal, partial numbers).
#include "kernel/numbers/value_text.h"

#include <charconv>

#include "kernel/numbers/numbers.h"
#include "ril.h"

namespace ril {

void append_long(std::string &out, long value)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void append_vector_item(std::string &out, int type, const void *data, int i, int decimals)
{
    switch (type) {
    case TYPE_INT:
        append_long(out, static_cast<const int32_t *>(data)[i]);
        break;
    case TYPE_FLOAT:
        append_fixed(out, static_cast<const float *>(data)[i], decimals);
        break;
    case TYPE_STRING:
        if (const char *text = static_cast<char *const *>(data)[i])
            out += text;
        break;
    default:
        break;
    }
}

void append_fixed(std::string &out, double value, int decimals)
{
    // Big enough for the largest double written with nine decimals.
    char buf[330];
    if (decimals < 0)
        decimals = 0;
    if (decimals > 9)
        decimals = 9;
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    out.append(buf, r.ptr);
}

double read_double_text(const char *text, std::size_t length, bool *whole)
{
    double value = 0.0;
    auto r = std::from_chars(text, text + length, value, std::chars_format::general);
    if (r.ec == std::errc() && r.ptr == text + length) {
        if (whole)
            *whole = true;
        return value;
    }
    const char *end = text;
    value = read_double(text, &end);
    if (whole)
        *whole = end == text + length && length > 0;
    return value;
}

}  // namespace ril
