// Colour and scaling words: the words the graphics options take after -co,
// -fg, -bg, -fco, -bco and -sca, and the words written back for their codes.
// The readers never fail: every text maps to some code. Words compare whole
// and with case.
#pragma once

#include <cstdint>
#include <string>

namespace ril {

// Named colour codes; 0 .. 255 are grey levels, 256 .. 511 the colour ramp,
// -1 no colour.
constexpr int32_t COLOUR_BLACK = 1000;
constexpr int32_t COLOUR_WHITE = 1001;
constexpr int32_t COLOUR_CYAN = 1009;

// "black" .. "cyan" give 1000 .. 1009; "random" one of 1000 .. 1008;
// "gray_N" N mod 256 and "rgb_N" 256 + N mod 256 ("random" after the
// prefix: a random grey or ramp colour); a word of digits alone 1000 + its
// last digit; any other word white. Each random word draws one next_random.
// A null word reads as the empty word (black).
int32_t parse_colour(const char *word);
// The word of a named colour; "black" for any other code. 0.
int colour_name(int32_t code, std::string &out);

// "som" 0, "som2" 1, "data" 2, "vec" 3, "abs" 4; any other word 2.
int32_t parse_scaling(const char *word);
// The word of a scaling code; "data" for any other code. 0.
int scaling_name(int32_t code, std::string &out);

}  // namespace ril
