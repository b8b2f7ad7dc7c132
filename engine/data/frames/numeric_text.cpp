// Number texts of the data commands in the "C" locale.
#include "data/frames/numeric_text.h"

#include <stdarg.h>
#include <stdio.h>

#include "kernel/numbers/numbers.h"
#include "kernel/platform/c_locale.h"

namespace ril {

int32_t text_to_int32(const char *text)
{
    return text ? read_long(text) : 0;
}

double text_to_double(const char *text)
{
    return read_double(text);
}

std::string c_format(const char *format, ...)
{
    // Stays in force until the function returns, so the measuring pass and the second formatting
    // pass use the same locale.
    c_locale_scope in_c_locale;
    char small[128];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0)
        return std::string();
    // The length leaves out the terminating null, hence the strict comparison: 127 characters fit
    // into small, 128 take the longer way below.
    if (static_cast<size_t>(length) < sizeof small)
        return std::string(small, static_cast<size_t>(length));
    std::string text(static_cast<size_t>(length), '\0');
    // The first vsnprintf used up args, so the list has to be started again before the second
    // pass.
    va_start(args, format);
    vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

int c_snprintf(char *out, size_t size, const char *format, ...)
{
    c_locale_scope in_c_locale;
    va_list args;
    va_start(args, format);
    int length = vsnprintf(out, size, format, args);
    va_end(args);
    return length;
}

}  // namespace ril
