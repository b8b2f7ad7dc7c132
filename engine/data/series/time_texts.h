// Time texts of up to three parts, hours, minutes and seconds, separated by
// one character (":" unless given), and seconds as int fields.
#pragma once

#include <stdint.h>

#include <string>

#include "ril.h"

namespace ril {

// How a time text read.
enum class time_reading { time, no_time, beyond_range };

// The seconds of a time text; only the first character of separator counts
// (null: ":"). The time is the last word of the text that reads as parts
// separated by it; the words before it (a date, a weekday: "Mon 2024-02-26
// 10:11:12") are passed over, and after it may follow AM or PM, a zone (Z,
// UTC, GMT, +02:00, -0500) or a date ("Mon Feb 26 10:11:12 2024"). A date
// joined to it by "T" is passed over too, and ISO's short form after a "T"
// ("20240331T023000") reads as hhmmss. Alone, a time of three parts is
// h:m:s, of two m:s and of one seconds, and each part may carry a "-" (as
// sec2time writes negative times); after a date, or before AM or PM, two
// parts are h:m. A part may end in its unit ("1h:2m:3s"). A fourth part, a
// fraction of the seconds ("10:11:12.5") and a zone joined to the time
// ("02:30:00Z", "02:30:00+02:00") are passed over: the time is read as
// written. A text that holds no such time reads 0 seconds (no_time); a
// time beyond the int32 range is clamped to it (beyond_range).
time_reading read_time_text(const char *text, const char *separator, int32_t *seconds);

// "h<sep>m<sep>s" of a number of seconds, the whole separator text between
// the parts (null: ":"), division truncating toward zero, no leading zeros.
std::string format_time_text(int32_t seconds, const char *separator);

// time2sec: an int field at field_path with the seconds of each text of the
// string field. A warning line counts the texts that hold no time and
// names the first (its record and text); another those beyond the range.
int times_to_seconds(root_handle root, const char *field, const char *field_path,
                     const char *separator);

// sec2time: a string field at field_path with the time text of each value of
// the int field.
int seconds_to_times(root_handle root, const char *field, const char *field_path,
                     const char *separator);

}  // namespace ril
