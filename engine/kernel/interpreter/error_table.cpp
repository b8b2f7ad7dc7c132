// Looking up the text of a result code (the table is made by the build from
// result_codes.txt); and two small string helpers the kernel's parsers share.
#include "kernel/interpreter/error_table.h"

#include <cstring>

#include "kernel/numbers/numbers.h"

namespace ril {

int error_text(int code, const char **text)
{
    for (const error_entry *e = error_table; e->text; e++) {
        if (e->code == code) {
            if (text)
                *text = e->text;
            return 0;
        }
    }
    if (text)
        *text = "<undocumented error code>";
    return -1;
}

char *bounded_copy(char *out, const char *text, size_t n)
{
    if (!out || !text)
        return nullptr;
    size_t i = 0;
    for (; i < n && text[i]; i++)
        out[i] = text[i];
    for (; i <= n; i++)
        out[i] = '\0';
    return out;
}

const char *next_word(const char *text, const char **end, int *length)
{
    const char *start = text;
    while (start && *start && is_c_space(*start))
        start++;
    if (!start || !*start) {
        if (end)
            *end = nullptr;
        if (length)
            *length = 0;
        return nullptr;
    }
    const char *stop = start;
    while (*stop && !is_c_space(*stop))
        stop++;
    if (end)
        *end = stop;
    if (length)
        *length = static_cast<int>(stop - start);
    return start;
}

}  // namespace ril
