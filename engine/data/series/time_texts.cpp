// time2sec and sec2time: time texts to seconds and back.
#include "data/series/time_texts.h"

#include <cstring>

#include <climits>
#include <string_view>
#include <vector>

#include "data/data_words.h"
#include "data/frames/data_frame.h"
#include "data/frames/scratch_fields.h"
#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/scratch.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

using text_view = std::string_view;

// Parts of a time beyond this many digits' worth are held there: the sum of
// three stays far inside 64 bits and far beyond 32.
constexpr long long part_cap = 1000000000000000LL;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

int32_t clamp_int32(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int32_t>(value);
}

bool all_digits(text_view word)
{
    if (word.empty())
        return false;
    for (char c : word)
        if (!is_digit(c))
            return false;
    return true;
}

bool same_word(text_view word, const char *upper)
{
    size_t i = 0;
    for (; i < word.size() && upper[i]; i++) {
        const char c = word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 'a' + 'A') : word[i];
        if (c != upper[i])
            return false;
    }
    return i == word.size() && !upper[i];
}

// Decimal digits at p, held at part_cap; false when there are none.
bool read_digits(const char *&p, const char *end, long long &value)
{
    const char *start = p;
    value = 0;
    for (; p < end && is_digit(*p); p++)
        value = value >= part_cap ? part_cap : value * 10 + (*p - '0');
    return p > start;
}

// "Z", or "+" or "-" and the hours of a zone's offset: "+02", "+0200",
// "-05:00".
bool is_offset(text_view word)
{
    if (same_word(word, "Z"))
        return true;
    if (word.size() < 3 || (word[0] != '+' && word[0] != '-'))
        return false;
    const text_view rest = word.substr(1);
    if (rest.size() == 5 && rest[2] == ':')
        return all_digits(rest.substr(0, 2)) && all_digits(rest.substr(3));
    return (rest.size() == 2 || rest.size() == 4) && all_digits(rest);
}

bool is_zone(text_view word)
{
    return is_offset(word) || same_word(word, "UTC") || same_word(word, "GMT");
}

// AM or PM (a.m., p.m.); *pm tells which.
bool is_meridiem(text_view word, bool *pm)
{
    if (same_word(word, "AM") || same_word(word, "A.M.")) {
        *pm = false;
        return true;
    }
    if (same_word(word, "PM") || same_word(word, "P.M.")) {
        *pm = true;
        return true;
    }
    return false;
}

// A date written after the time ("10:11:12 2024-02-26", asctime's year):
// digits in groups joined by "-", "/" or ".".
bool is_date(text_view word)
{
    bool digit_before = false;
    for (char c : word) {
        if (is_digit(c)) {
            digit_before = true;
        } else if ((c == '-' || c == '/' || c == '.') && digit_before) {
            digit_before = false;
        } else {
            return false;
        }
    }
    return digit_before;
}

// The parts of one word read as a time.
struct clock_parts {
    long long part[3] = {0, 0, 0};
    int count = 0;
    int first_digits = 0;  // digits of the first part
};

// Parts separated by sep, each of digits (after a "-" when signed; a unit
// letter h, m or s may follow them), then a
// fraction of the seconds (".5", unless "." separates the parts) and a zone
// joined to the time. False for a word that is anything else.
bool read_clock_word(text_view word, char sep, bool signed_parts, clock_parts &t)
{
    const char *p = word.data();
    const char *const end = p + word.size();
    for (;;) {
        const bool negative = signed_parts && p < end && *p == '-';
        if (negative)
            p++;
        const char *digits = p;
        long long value = 0;
        if (!read_digits(p, end, value))
            return false;
        if (t.count == 0)
            t.first_digits = static_cast<int>(p - digits);
        // A part may name its unit: "1h:2m:3s".
        if (p < end && (*p == 'h' || *p == 'm' || *p == 's'))
            p++;
        // A fourth part is passed over, as "1:2:3:4" always was.
        if (t.count < 3)
            t.part[t.count] = negative ? -value : value;
        t.count++;
        if (p < end && *p == sep && p + 1 < end) {
            p++;
            continue;
        }
        break;
    }
    long long fraction = 0;
    if (p < end && *p == '.' && sep != '.') {
        p++;
        if (!read_digits(p, end, fraction))
            return false;
    }
    return p == end || is_offset(text_view(p, static_cast<size_t>(end - p)));
}

// The words of a text between white space; a word that joins a date and a
// time by "T" ("2024-03-31T02:30:00") makes two. *after_t is the index of
// the word that followed a "T", or size_t(-1) when none did.
void split_words(const char *text, std::vector<text_view> &words, size_t *after_t)
{
    words.clear();
    *after_t = static_cast<size_t>(-1);
    const char *p = text;
    while (*p) {
        while (*p && is_c_space(*p))
            p++;
        const char *start = p;
        while (*p && !is_c_space(*p))
            p++;
        if (p == start)
            break;
        text_view word(start, static_cast<size_t>(p - start));
        const size_t t = word.find('T');
        if (*after_t == static_cast<size_t>(-1) && t != text_view::npos && t > 0 && t + 1 < word.size() &&
            is_digit(word[t - 1]) && is_digit(word[t + 1])) {
            words.push_back(word.substr(0, t));
            *after_t = words.size();
            words.push_back(word.substr(t + 1));
        } else {
            words.push_back(word);
        }
    }
}

long long clock_seconds(const clock_parts &t, bool hours_first)
{
    if (t.count >= 3)
        return t.part[0] * 3600 + t.part[1] * 60 + t.part[2];
    if (t.count == 2)
        return hours_first ? t.part[0] * 3600 + t.part[1] * 60 : t.part[0] * 60 + t.part[1];
    return t.part[0];
}

// ISO's short form after a "T": hhmm or hhmmss.
bool read_short_iso(const clock_parts &t, long long *total)
{
    if (t.count != 1 || (t.first_digits != 4 && t.first_digits != 6))
        return false;
    long long v = t.part[0];
    const long long s = t.first_digits == 6 ? v % 100 : 0;
    if (t.first_digits == 6)
        v /= 100;
    *total = v / 100 * 3600 + v % 100 * 60 + s;
    return true;
}

// The seconds of word i when it reads as the text's time; dated when other
// words stand beside it.
bool read_time_word(const std::vector<text_view> &words, size_t i, size_t after_t, char sep, bool pm_given, bool pm,
                    long long *total)
{
    const bool dated = words.size() > 1;
    clock_parts t;
    if (!read_clock_word(words[i], sep, !dated, t))
        return false;
    if (i == after_t && read_short_iso(t, total))
        return true;
    if (t.count == 1 && dated)
        return false;
    clock_parts hours = t;
    if (pm_given && t.count >= 2) {
        hours.part[0] = t.part[0] % 12 + (pm ? 12 : 0);
        if (t.part[0] == 12 && !pm)
            hours.part[0] = 0;
    }
    *total = clock_seconds(hours, dated || pm_given);
    return true;
}

// read_time_text with the words held in a vector the caller keeps, so a
// field of texts is read without a block per text.
time_reading read_time_words(const char *text, const char *separator, int32_t *seconds,
                             std::vector<text_view> &words)
{
    *seconds = 0;
    if (!text)
        return time_reading::no_time;
    const char sep = separator && separator[0] ? separator[0] : ':';
    size_t after_t = 0;
    split_words(text, words, &after_t);
    // From the last word on: the time is the last word that reads as one,
    // followed only by what may follow a time.
    bool pm_given = false, pm = false;
    for (size_t i = words.size(); i-- > 0;) {
        long long total = 0;
        if (read_time_word(words, i, after_t, sep, pm_given, pm, &total)) {
            *seconds = clamp_int32(total);
            return total == *seconds ? time_reading::time : time_reading::beyond_range;
        }
        bool is_pm = false;
        if (is_meridiem(words[i], &is_pm) && !pm_given) {
            pm_given = true;
            pm = is_pm;
        } else if (!is_zone(words[i]) && !is_date(words[i])) {
            return time_reading::no_time;
        }
    }
    return time_reading::no_time;
}

// The texts a warning counts, and the first of them.
struct noted_text {
    int count = 0;
    int first = -1;
};

void note_text(noted_text &noted, int record)
{
    if (noted.count++ == 0)
        noted.first = record;
}

std::string quoted_text(const char *text)
{
    if (!text)
        return "no text";
    return "\"" + shown_value_text(text, std::strlen(text)) + "\"";
}

void warn_texts(const noted_text &noted, const char *const *texts, const char *field, const char *one,
                const char *many, const char *after, std::vector<std::string> &warnings)
{
    if (noted.count == 0)
        return;
    std::string line = "Warning: ";
    line += noted.count == 1 ? std::string(one) : std::to_string(noted.count) + many;
    line += " of ";
    line += field;
    line += after;
    line += ": record " + std::to_string(noted.first) + " holds " + quoted_text(texts[noted.first]);
    if (noted.count > 1)
        line += " (the first)";
    warnings.push_back(line);
}

// Time texts to seconds and seconds to time texts, item by item.
int texts_to_seconds(const void *data, void *out, int count, const char *separator, const char *field,
                     std::vector<std::string> &warnings)
{
    char *const *texts = static_cast<char *const *>(data);
    int32_t *seconds = static_cast<int32_t *>(out);
    noted_text no_time, beyond;
    std::vector<text_view> words;
    for (int i = 0; i < count; i++) {
        const time_reading reading = read_time_words(texts[i], separator, &seconds[i], words);
        if (reading == time_reading::no_time)
            note_text(no_time, i);
        else if (reading == time_reading::beyond_range)
            note_text(beyond, i);
    }
    warn_texts(no_time, texts, field, "a text", " texts",
               no_time.count == 1 ? " holds no time, read as 0 seconds" : " hold no time, read as 0 seconds", warnings);
    warn_texts(beyond, texts, field, "a time", " times",
               beyond.count == 1 ? " lies beyond the int range, read as its end (2147483647 or -2147483648)"
                                 : " lie beyond the int range, read as its ends (2147483647 or -2147483648)",
               warnings);
    return 0;
}

int seconds_to_texts(const void *data, void *out, int count, const char *separator, const char *,
                     std::vector<std::string> &)
{
    const int32_t *seconds = static_cast<const int32_t *>(data);
    char **texts = static_cast<char **>(out);
    for (int i = 0; i < count; i++) {
        bool failed = false;
        texts[i] = scratch_text(format_time_text(seconds[i], separator).c_str(), &failed);
        if (failed)
            return ERR_NO_MEMORY;
    }
    return 0;
}

using converter = int (*)(const void *data, void *out, int count, const char *separator, const char *field,
                          std::vector<std::string> &warnings);

// Reads field as a from_type field, fills a new to_type vector of its length
// with convert (0 or a code) and inserts it as field_path; the warnings of
// the conversion are printed once the field is in.
int convert_field(root_handle root, const char *field, const char *field_path, int from_type,
                  int to_type, converter convert, const char *separator)
{
    int type = from_type;
    int usage = USAGE_FIELD;
    int count = 0;
    void *data = nullptr;
    int code = get_entry_data(root, field, &type, &usage, &count, &data);
    if (code != 0)
        return code;
    void *out = nullptr;
    code = alloc_typed_vector(to_type, count, &out);
    if (code != 0)
        return code;
    std::vector<std::string> warnings;
    code = convert(data, out, count, separator, field, warnings);
    if (code == 0)
        code = insert_field(root, nullptr, field_path, to_type, USAGE_FIELD, count, out);
    if (code == 0)
        for (const std::string &line : warnings)
            msg_print(line.c_str());
    return code;
}

}  // namespace

time_reading read_time_text(const char *text, const char *separator, int32_t *seconds)
{
    std::vector<text_view> words;
    return read_time_words(text, separator, seconds, words);
}

std::string format_time_text(int32_t seconds, const char *separator)
{
    const char *sep = separator ? separator : ":";
    std::string out;
    append_long(out, seconds / 3600);
    out += sep;
    append_long(out, seconds % 3600 / 60);
    out += sep;
    append_long(out, seconds % 3600 % 60);
    return out;
}

int times_to_seconds(root_handle root, const char *field, const char *field_path,
                     const char *separator)
{
    return convert_field(root, field, field_path, TYPE_STRING, TYPE_INT, texts_to_seconds,
                         separator);
}

int seconds_to_times(root_handle root, const char *field, const char *field_path,
                     const char *separator)
{
    return convert_field(root, field, field_path, TYPE_INT, TYPE_STRING, seconds_to_texts,
                         separator);
}

int cmd_time2sec(const module_call &call, const command_args &a)
{
    return times_to_seconds(call.root, a.text("-f"), a.text("-fout"), a.text("-sep"));
}

int cmd_sec2time(const module_call &call, const command_args &a)
{
    return seconds_to_times(call.root, a.text("-f"), a.text("-fout"), a.text("-sep"));
}

}  // namespace ril
