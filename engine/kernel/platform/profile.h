// The engine's profile: an INI file at $RIL_PROFILE, else
// ~/.config/ril/ril.ini; without one every key has its default.
#pragma once

#include <string>

namespace ril {

// The path of the profile file ("" when neither the variable nor HOME is set).
std::string profile_path();

// The value of key in section: the text after "=" less surrounding blanks and
// one pair of double quotes. Section and key names compare without case;
// lines beginning with ";" or "#" are comments. The default when the file or
// the key is missing.
std::string profile_string(const char *section, const char *key, const char *default_value);

}  // namespace ril
