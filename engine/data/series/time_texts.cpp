// time2sec and sec2time: time texts to seconds and back.
#include "data/series/time_texts.h"

#include <string.h>

#include <climits>

#include "data/data_words.h"
#include "data/frames/data_frame.h"
#include "data/frames/scratch_fields.h"
#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

constexpr int time_text_limit = 19;

// The part of text from `from` up to the next separator, which is cut off
// there; `from` then points behind it (or at the end when there is none).
char *cut_at(char *&from, char separator)
{
    char *part = from;
    char *at = separator ? strchr(from, separator) : nullptr;
    if (at) {
        *at = '\0';
        from = at + 1;
    } else {
        from += strlen(from);
    }
    return part;
}

int32_t clamp_int32(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int32_t>(value);
}

// Time texts to seconds and seconds to time texts, item by item.
int texts_to_seconds(const void *data, void *out, int count, const char *separator)
{
    char *const *texts = static_cast<char *const *>(data);
    int32_t *seconds = static_cast<int32_t *>(out);
    for (int i = 0; i < count; i++)
        parse_time_text(texts[i], &seconds[i], separator);
    return 0;
}

int seconds_to_texts(const void *data, void *out, int count, const char *separator)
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

using converter = int (*)(const void *data, void *out, int count, const char *separator);

// Reads field as a from_type field, fills a new to_type vector of its length
// with convert (0 or a code) and inserts it as field_path.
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
    code = convert(data, out, count, separator);
    if (code != 0)
        return code;
    return insert_field(root, nullptr, field_path, to_type, USAGE_FIELD, count, out);
}

}  // namespace

int parse_time_text(const char *text, int32_t *seconds, const char *separator)
{
    *seconds = 0;
    if (!text)
        return 0;
    char sep = separator ? separator[0] : ':';
    char copy[time_text_limit + 1] = {};
    strncpy(copy, text, time_text_limit);
    int separators = 0;
    for (const char *c = copy; *c; c++) {
        if (*c == sep)
            separators++;
    }
    char *rest = copy;
    const char *first = cut_at(rest, sep);
    long long total = 0;
    const char *minutes = first;
    if (separators >= 2) {
        const char *hours = strlen(first) >= 9 ? copy + 10 : copy;
        total += static_cast<long long>(text_to_int32(hours)) * 3600;
        minutes = cut_at(rest, sep);
    }
    const char *secs = copy;
    if (separators >= 1) {
        total += static_cast<long long>(text_to_int32(minutes)) * 60;
        secs = rest;
    }
    total += text_to_int32(secs);
    *seconds = clamp_int32(total);
    return 0;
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
