// The word-list reading of the classical scaling and the Sammon mapping.
#include "methods/family/word_list.h"

#include <string.h>

#include <charconv>

#include "kernel/numbers/numbers.h"
#include "methods/family/method_options.h"

namespace ril {
namespace {

// Cuts a command line into two parallel arrays of words, one as written and one lower-cased, and
// reads option values out of them. read_word_list builds both arrays; the word_option readers then
// go through each_value, which matches against the lower-cased array and hands over the following
// word from both. The number readers pass that word to leading_int or leading_float, which write
// their result only on success, so a default set in the variable beforehand survives.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string> cut_words(const std::string &text)
{
    // Every entry exists from the start, so words past the end of a short line stay empty and
    // each_value can index the arrays freely.
    std::vector<std::string> words(word_list_words);
    const char *p = text.c_str();
    for (int k = 0; k < word_list_words; k++) {
        while (is_c_space(*p))
            p++;
        const char *start = p;
        while (*p && !is_c_space(*p))
            p++;
        words[static_cast<size_t>(k)].assign(start, static_cast<size_t>(p - start));
    }
    return words;
}

// Hands take the value word (lower-cased and as written) of every occurrence
// of option, in order; the word after the last one is missing, so empty.
template <class Take>
void each_value(const word_list &words, const char *option, Take take)
{
    static const std::string missing;
    const size_t count = words.lower.size();
    // A word just handed over as a value is still compared as an option on the next turn: "x -d -d
    // q" gives "-d" first, then "q".
    for (size_t k = 1; k < count; k++) {
        if (words.lower[k] == option) {
            const bool present = k + 1 < count;
            take(present ? words.lower[k + 1] : missing, present ? words.kept[k + 1] : missing);
        }
    }
}

// The sign at p, p moved past it.
bool take_sign(const char *&p)
{
    if (*p == '+' || *p == '-')
        return *p++ == '-';
    return false;
}

}  // namespace

word_list read_word_list(const char *line)
{
    std::string text = line ? line : "";
    if (text.size() > static_cast<size_t>(word_list_max_chars))
        text.resize(static_cast<size_t>(word_list_max_chars));
    word_list words;
    words.kept = cut_words(text);
    // Lower-casing changes neither lengths nor white space, so index k means the same word in both
    // arrays.
    lowercase_text(text);
    words.lower = cut_words(text);
    return words;
}

bool leading_int(const std::string &word, int32_t &value)
{
    const char *p = word.c_str();
    const char *end = p + word.size();
    const bool negative = take_sign(p);
    // from_chars accepts a minus of its own, so without this test "+-5" would read as -5.
    if (!is_digit(*p))
        return false;
    int64_t number = 0;
    const char *digits_end = p;
    while (digits_end < end && is_digit(*digits_end))
        digits_end++;
    auto [stop, error] = std::from_chars(p, digits_end, number);
    if (error != std::errc() || stop != digits_end)
        return false;
    if (negative)
        number = -number;
    // The range is tested after the sign is applied in 64 bits: "-2147483648" passes, while
    // "2147483648" is refused.
    if (number < INT32_MIN || number > INT32_MAX)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

bool leading_float(const std::string &word, float &value)
{
    const char *p = word.c_str();
    const char *end = p + word.size();
    const bool negative = take_sign(p);
    // Digits or a point and a digit: not "inf", "nan" or a second sign.
    if (!(is_digit(*p) || (*p == '.' && is_digit(p[1]))))
        return false;
    float number = 0;
    auto [stop, error] = std::from_chars(p, end, number, std::chars_format::general);
    if (error != std::errc() || stop == p)
        return false;
    value = negative ? -number : number;
    return true;
}

void word_option_name(const word_list &words, const char *option, std::string &value)
{
    each_value(words, option, [&](const std::string &, const std::string &kept) { value = kept; });
}

void word_option_lower_name(const word_list &words, const char *option, std::string &value)
{
    each_value(words, option, [&](const std::string &lower, const std::string &) { value = lower; });
}

void word_option_int(const word_list &words, const char *option, int32_t &value)
{
    // A failed read keeps what an earlier occurrence stored: "-k 3 -k x" gives 3.
    each_value(words, option, [&](const std::string &lower, const std::string &) { leading_int(lower, value); });
}

void word_option_float(const word_list &words, const char *option, float &value)
{
    each_value(words, option, [&](const std::string &lower, const std::string &) { leading_float(lower, value); });
}

}  // namespace ril
