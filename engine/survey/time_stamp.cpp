// "time": the local date and time as one string value, with English day and
// month names whatever the locale.
#include <cstring>
#include <ctime>
#include <string>

#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "survey/sequence_statistics.h"

namespace ril {

namespace {

// Indexed by tm_wday, which counts from Sunday as 0; the months below follow tm_mon, with January
// as 0. The order must stay.
constexpr const char *day_names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char *month_names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// Formats the text first, then builds a one-element string vector in scratch memory and inserts it
// under fout. Returns -1 when the local time cannot be had, otherwise the code of the step that
// failed or of the insertion.
int cmd_time(root_handle root, const char *fout)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return -1;
    // The double remainder keeps the index inside the table even for a negative field: -1 becomes
    // 6. The text ends with a newline, which is part of the value.
    const std::string text =
        c_format("%s %s %02d %02d:%02d:%02d %4d\n", day_names[(local.tm_wday % 7 + 7) % 7],
                 month_names[(local.tm_mon % 12 + 12) % 12], local.tm_mday, local.tm_hour, local.tm_min,
                 local.tm_sec, local.tm_year + 1900);
    void *vector = nullptr;
    int code = alloc_typed_vector(TYPE_STRING, 1, &vector);
    if (code != 0)
        return code;
    // The vector stores a pointer, and text dies with this call, so the characters need their own
    // copy, terminator included.
    char *copy = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, text.size() + 1));
    if (!copy)
        return ERR_NO_MEMORY;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    static_cast<char **>(vector)[0] = copy;
    return insert_field(root, nullptr, fout, TYPE_STRING, USAGE_FIELD, 1, vector);
}

}  // namespace ril
