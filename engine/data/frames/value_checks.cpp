// Values that are no number and how a refusal names their place.
#include "data/frames/value_checks.h"

#include <cmath>

#include "kernel/numbers/value_text.h"

namespace ril {

std::string ordinal_text(int64_t n)
{
    const int64_t tens = n % 100;
    const char *suffix = "th";
    // The last two digits decide first, as 11 to 13 take "th" whatever their last digit: 111
    // leaves 11 and gives "111th", while 121 leaves 21 and gives "121st".
    if (tens < 11 || tens > 13) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return std::to_string(n) + suffix;
}

// The outputs are written only when a value is found. Each float field must hold at least records
// items, since its own count is not consulted.
bool find_value_no_number(name_entry *const *fields, int count, int32_t records, int *field, int32_t *record)
{
    for (int j = 0; j < count; j++) {
        if (fields[j]->type != TYPE_FLOAT)
            continue;
        const float *in = static_cast<const float *>(fields[j]->data);
        for (int32_t r = 0; r < records; r++) {
            if (!std::isfinite(in[r])) {
                *field = j;
                *record = r;
                return true;
            }
        }
    }
    return false;
}

std::string value_place_text(const name_entry *field, int32_t record)
{
    std::string value;
    if (field->type == TYPE_FLOAT)
        append_shortest_float(value, static_cast<const float *>(field->data)[record]);
    // record counts from 0, so 2 reads "3rd"; widening before adding 1 keeps the largest int32
    // from overflowing.
    return "Field " + std::string(field->name ? field->name : "") + " holds " + value + " in its " +
           ordinal_text(static_cast<int64_t>(record) + 1) + " record";
}

}  // namespace ril
