// Colour codes as drawing-editor colours in PostScript drawings. This table
// is the printed one: it differs from the screen's (screen_colours.h) on
// purpose, and drawings already written rely on its names.
#pragma once

#include <cstdint>

namespace ril {

struct PsColour {
    float red = 0;
    float green = 0;
    float blue = 0;
    char name[8] = {};  // "Black", "gray50", "#rrggbb": at most 7 characters
};

constexpr int32_t ps_default_foreground = 1000;
constexpr int32_t ps_default_background = 1001;

// The colour of code: greys 0..254 (ramp indices with colour_mode), the
// named codes 1000..1009; any other code takes the row of default_code.
void ps_colour(int32_t code, PsColour &out, int32_t default_code, int colour_mode);
// The blue-green-red ramp; indices outside 0..63 are clamped so the name
// stays "#rrggbb".
void ps_ramp_colour(int32_t index, PsColour &out);

}  // namespace ril
