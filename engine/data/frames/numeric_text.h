// Number texts of the data commands, always in the "C" locale whatever locale
// the host set: option values, -md codes and the numbers written into names
// and messages.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace ril {

// The text read as a 32-bit C atol did: optional sign and digits, clamped to
// the int32 range; no number reads 0; null reads 0.
int32_t text_to_int32(const char *text);

// The text read with strtod in the "C" locale; no number reads 0; null reads 0.
double text_to_double(const char *text);

// printf into a std::string in the "C" locale.
std::string c_format(const char *format, ...) __attribute__((format(printf, 1, 2)));

// snprintf in the "C" locale: same result as snprintf.
int c_snprintf(char *out, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace ril
