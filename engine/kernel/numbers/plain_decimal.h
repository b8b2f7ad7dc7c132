// Numbers as programs write them into data files ("-1234.567", "1e-07",
// "2.987455375084699085e+02"), read in one scan: their digits, exponent
// and the double they read as, the same double strtod gives.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ril {

struct plain_decimal {
    uint64_t significand = 0;  // the first 19 significant digits, as a whole number
    int exponent = 0;          // the number is significand times 10^exponent (to 19 digits)
    int digits = 0;            // significant digits: from the first that is not 0, trailing zeros too, at most 40
    bool negative = false;
    bool whole = true;  // no point and no exponent: a whole number
};

// Reads the number at p: a minus (optional), digits, a point and digits
// (optional, "5." too), an exponent mark, a sign (optional) and digits
// (optional). Answers the end of the number, or null when none starts at
// p or the exponent has no digits ("1e"); a number ending before `end`
// ends at the first byte that is none of these.
const char *scan_plain_decimal(const char *p, const char *end, plain_decimal *number);

// The double of a scanned number, rounded as strtod rounds; text[0..length)
// is its text, read again only for numbers of more than 19 digits, near a
// tie of two doubles or far from 1.
double plain_decimal_double(const plain_decimal &number, const char *text, std::size_t length);

}  // namespace ril
