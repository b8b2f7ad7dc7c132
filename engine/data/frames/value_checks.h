// Values that are no number (NaN, an infinity) in a frame's fields, and the
// text with which a word that needs numbers names the first one it meets.
#pragma once

#include <stdint.h>

#include <string>

#include "ril.h"

namespace ril {

// "1st", "2nd", "3rd", "4th", "11th", "21st" ...: a record as a user counts
// it, from the first, whatever a word's indexes count from.
std::string ordinal_text(int64_t n);

// The first value of records 0 .. records - 1 of the float fields, field by
// field, that is no number (NaN or an infinity): its field and record.
// False when there is none (int fields hold numbers only).
bool find_value_no_number(name_entry *const *fields, int count, int32_t records, int *field, int32_t *record);

// "Field a holds nan in its 3rd record".
std::string value_place_text(const name_entry *field, int32_t record);

}  // namespace ril
