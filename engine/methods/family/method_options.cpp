// The method family's option readers and the small text functions they use.
// Words are views into the caller's line, so a word of any length is read
// whole and nothing is copied until a value is stored.
#include "methods/family/method_options.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <charconv>

#include "kernel/interpreter/messages.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/c_locale.h"

namespace ril {
namespace {

// Words after the command word that has_flag looks at.
constexpr int flag_window = 49;
// Words get_nth_word can reach: the command word and 19 more.
constexpr int word_positions = 20;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The word that starts at p (p on no white space), and p moved past it.
std::string_view take_word(const char *&p)
{
    const char *start = p;
    while (*p && !is_c_space(*p))
        p++;
    return {start, static_cast<size_t>(p - start)};
}

void skip_space(const char *&p)
{
    while (is_c_space(*p))
        p++;
}

// The option word at the option's first occurrence and the word after it
// (empty when none follows). False when the option's text does not occur.
bool find_option(const char *line, const char *option, std::string_view &word, std::string_view &value)
{
    if (!line || !option)
        return false;
    const char *p = strstr(line, option);
    if (!p)
        return false;
    word = take_word(p);
    skip_space(p);
    value = take_word(p);
    return true;
}

// The value word of an option that is found the numeric way: the option word
// exactly the option, a value word present. Its check comes on top.
bool numeric_value(const char *line, const char *option, std::string_view &value)
{
    std::string_view word;
    if (!find_option(line, option, word, value))
        return false;
    return word.size() == strlen(option) && !value.empty();
}

int read_int32_value(const char *line, const char *option, int32_t *result)
{
    std::string_view value;
    if (!numeric_value(line, option, value) || check_digits(value) != 0)
        return 1;
    int64_t number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number > INT32_MAX)
        return 1;
    *result = static_cast<int32_t>(number);
    return 0;
}

}  // namespace

int get_int_option(const char *line, const char *option, int32_t *result)
{
    return read_int32_value(line, option, result);
}

int get_long_option(const char *line, const char *option, int32_t *result)
{
    return read_int32_value(line, option, result);
}

int get_float_option(const char *line, const char *option, float *result)
{
    std::string_view value;
    if (!numeric_value(line, option, value) || check_float_text(value) != 0)
        return 1;
    // The nearest float, 1e-50 as 0 too; beyond the float range is absent.
    float number = 0;
    if (read_float_text(value.data(), value.size(), &number) != number_reading::number)
        return 1;
    *result = number;
    return 0;
}

int get_string_option(const char *line, const char *option, std::string &result)
{
    std::string_view word, value;
    if (!find_option(line, option, word, value))
        return 1;
    if (!value.empty() && word.size() == strlen(option))
        result.assign(value);
    return 0;
}

int has_flag(const char *line, const char *flag)
{
    if (!line || !flag)
        return 1;
    const std::string_view wanted(flag);
    const char *p = line;
    skip_space(p);
    take_word(p);
    for (int n = 0; n < flag_window; n++) {
        skip_space(p);
        if (!*p)
            break;
        std::string_view word = take_word(p);
        if (word.size() <= wanted.size() && wanted.compare(0, word.size(), word) == 0)
            return 0;
    }
    return 1;
}

int get_nth_word(const char *line, int n, std::string &result)
{
    result.clear();
    if (!line || n < 0 || n >= word_positions)
        return 1;
    const char *p = line;
    for (int k = 0;; k++) {
        skip_space(p);
        if (!*p)
            return 1;
        std::string_view word = take_word(p);
        if (k == n) {
            result.assign(word);
            return 1;
        }
    }
}

void lowercase_text(std::string &text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}

std::string trim_blanks(std::string_view text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

int check_digits(std::string_view text)
{
    if (text.empty())
        return 1;
    for (char c : text) {
        if (!is_digit(c))
            return 1;
    }
    return 0;
}

int check_float_text(std::string_view text)
{
    int points = 0, digits = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; i++) {
        if (text[i] == '.')
            points++;
        else if (is_digit(text[i]))
            digits++;
        else
            return 1;
    }
    if (points > 1)
        return 1;
    if (i == text.size())
        return 0;
    // An exponent, as a float is substituted into a line ("1.5e-07"): the
    // digits before it, a sign (optional) and digits after it.
    if (digits == 0)
        return 1;
    if (++i < text.size() && (text[i] == '-' || text[i] == '+'))
        i++;
    if (i == text.size())
        return 1;
    for (; i < text.size(); i++)
        if (!is_digit(text[i]))
            return 1;
    return 0;
}

int msg_format(std::string &out, const char *format, ...)
{
    c_locale_scope numbers_in_c;
    char buffer[msg_buffer_size];
    va_list values;
    va_start(values, format);
    vsnprintf(buffer, sizeof buffer, format, values);
    va_end(values);
    out = buffer;
    for (char &c : out) {
        if (c == '\n')
            c = ' ';
    }
    return static_cast<int>(out.size());
}

}  // namespace ril
