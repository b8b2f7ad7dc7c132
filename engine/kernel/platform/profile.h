// The engine's profile: an INI file at $RIL_PROFILE, else
// ~/.config/ril/ril.ini; without one every key has its default.
#pragma once

#include <cstddef>
#include <string>

namespace ril {

// The most of the profile that is read: far more than any profile holds,
// and read at once.
constexpr std::size_t profile_most_bytes = std::size_t{1} << 20;

// The path of the profile file ("" when neither the variable nor HOME is set).
std::string profile_path();

// The value of key in section: the text after "=" less surrounding blanks and
// one pair of double quotes. Section and key names compare without case;
// lines beginning with ";" or "#" are comments. The default when the file or
// the key is missing.
// A profile that is no regular file (a FIFO, a device) is not read, and one
// longer than profile_most_bytes is read that far.
std::string profile_string(const char *section, const char *key, const char *default_value);

// The warning of a read that refused or cut the profile, cleared; "" when
// there is none. Each problem is told once; the executor prints it before
// the next line.
std::string take_profile_warning();

}  // namespace ril
