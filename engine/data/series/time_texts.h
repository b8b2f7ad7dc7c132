// Time texts of up to three parts, hours, minutes and seconds, separated by
// one character (":" unless given), and seconds as int fields.
#pragma once

#include <stdint.h>

#include <string>

#include "ril.h"

namespace ril {

// The seconds of a time text; only the first character of separator counts
// (null: ":"). At most the first 19 characters are read. With two or more
// separators the first part is the hours, read from the 11th character when
// it holds 9 or more characters, which passes over a date in front
// ("2004-01-01 12:30:15"). Each part reads as atol does (stopping at a
// character that is no digit); the total is clamped to the int32 range. A
// null text is 0 seconds. Always 0.
int parse_time_text(const char *text, int32_t *seconds, const char *separator);

// "h<sep>m<sep>s" of a number of seconds, the whole separator text between
// the parts (null: ":"), division truncating toward zero, no leading zeros.
std::string format_time_text(int32_t seconds, const char *separator);

// time2sec: an int field at field_path with the seconds of each text of the
// string field.
int times_to_seconds(root_handle root, const char *field, const char *field_path,
                     const char *separator);

// sec2time: a string field at field_path with the time text of each value of
// the int field.
int seconds_to_times(root_handle root, const char *field, const char *field_path,
                     const char *separator);

}  // namespace ril
