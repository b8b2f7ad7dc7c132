// std::to_chars and std::from_chars give exactly printf's and strtod's
// results in the "C" locale; strtod only handles what from_chars does not
// take whole (leading blanks, "+", hexadecimal, partial numbers). Plain
// decimals, what data files mostly hold, take a shorter road to the same
// double (plain_decimal.h).
#include "kernel/numbers/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "kernel/numbers/numbers.h"
#include "kernel/numbers/plain_decimal.h"
#include "ril.h"

namespace ril {

void append_long(std::string &out, long value)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

char *write_shortest_float(char *first, float value)
{
    // The sign of a NaN means nothing to a reader ("-nan").
    if (std::isnan(value)) {
        std::memcpy(first, "nan", 3);
        return first + 3;
    }
    auto r = std::to_chars(first, first + shortest_float_room - 2, value);
    const std::string_view text(first, static_cast<size_t>(r.ptr - first));
    // A whole value keeps a point, so that a reader takes its column as
    // numbers with fractions, as the field was.
    if (text.find_first_not_of("-0123456789") != std::string_view::npos)
        return r.ptr;
    r.ptr[0] = '.';
    r.ptr[1] = '0';
    return r.ptr + 2;
}

void append_shortest_float(std::string &out, float value)
{
    char buf[shortest_float_room];
    out.append(buf, write_shortest_float(buf, value));
}

void append_file_float(std::string &out, float value, int decimals)
{
    if (decimals >= 1 && decimals <= 9 && !std::isnan(value))
        append_fixed(out, value, decimals);
    else
        append_shortest_float(out, value);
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

namespace {

// [*begin, *end) without the C white space around it.
void trim_c_space(const char **begin, const char **end)
{
    while (*begin < *end && is_c_space(**begin))
        ++*begin;
    while (*end > *begin && is_c_space((*end)[-1]))
        --*end;
}

}  // namespace

number_reading read_float_text(const char *text, std::size_t length, float *value)
{
    const char *p = text, *end = text + length;
    trim_c_space(&p, &end);
    // scanf's "+" before a number; from_chars takes none.
    if (end - p > 1 && *p == '+' && ((p[1] >= '0' && p[1] <= '9') || p[1] == '.'))
        p++;
    float read = 0.0f;
    const auto r = std::from_chars(p, end, read, std::chars_format::general);
    if (r.ptr != end || p == end)
        return number_reading::no_number;
    if (r.ec == std::errc()) {
        *value = read;
        return number_reading::number;
    }
    if (r.ec != std::errc::result_out_of_range)
        return number_reading::no_number;
    // Too small for a float reads as the nearest denormal or zero; too
    // large is no float at all.
    // strtod (a rare road) saturates or underflows even beyond a double.
    const std::string copy(p, end);
    const double wide = read_double(copy.c_str());
    const bool negative = *p == '-';
    if (std::fabs(wide) < 1.0) {
        *value = std::copysign(static_cast<float>(wide), negative ? -1.0f : 1.0f);
        return number_reading::number;
    }
    *value = negative ? -HUGE_VALF : HUGE_VALF;
    return number_reading::beyond_range;
}

number_reading read_int32_text(const char *text, std::size_t length, int32_t *value)
{
    const char *p = text, *end = text + length;
    trim_c_space(&p, &end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end)
        return number_reading::no_number;
    int64_t magnitude = 0;
    bool too_wide = false;
    for (; p < end; p++) {
        if (*p < '0' || *p > '9')
            return number_reading::no_number;
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > int64_t{INT32_MAX} + 1) {
            too_wide = true;
            magnitude = int64_t{INT32_MAX} + 2;
        }
    }
    const int64_t signed_value = negative ? -magnitude : magnitude;
    if (too_wide || signed_value > INT32_MAX || signed_value < INT32_MIN)
        return number_reading::beyond_range;
    *value = static_cast<int32_t>(signed_value);
    return number_reading::number;
}

std::string shown_value_text(const char *text, std::size_t length)
{
    constexpr std::size_t most = 40;
    std::string shown;
    for (std::size_t i = 0; i < length && i < most; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (length > most)
        shown += "...";
    return shown;
}

std::string escaped_text(const char *text, std::size_t length, std::size_t most)
{
    static const char hex[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t i = 0; i < length && i < most; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\r')
            shown += "\\r";
        else if (c < 0x20 || c == 0x7f)
            shown += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else
            shown += static_cast<char>(c);
    }
    return shown;
}

double read_double_text(const char *text, std::size_t length, bool *whole)
{
    plain_decimal number;
    if (length > 0 && scan_plain_decimal(text, text + length, &number) == text + length) {
        if (whole)
            *whole = true;
        return plain_decimal_double(number, text, length);
    }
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
