/*
 * Turns colour codes into three components from 0 to 1 and the name a drawing gives them.
 * ps_colour chooses the source: codes 0 to 254 become a grey or a ramp colour, named codes come
 * from a fixed table, and the rest fall back to the default's row. Every path fills both the
 * components and the name, within the 8 bytes that PsColour has for it.
 */
#include "graphics/postscript/postscript_colours.h"

#include <cstdio>
#include <cstring>

namespace ril {

namespace {

struct named_colour {
    float red, green, blue;
    const char *name;
};

// Codes 1000 .. 1009.
const named_colour named_colours[] = {
    {0, 0, 0, "Black"},
    {1, 1, 1, "White"},
    {1, 0, 0, "Red"},
    {0, 1, 0, "Green"},
    {0, 0, 1, "Blue"},
    {1, 1, 0, "Yellow"},
    {1, 0.647059f, 1, "Violet"},
    {0.647059f, 0.25f, 0, "Brown"},
    {0.933333f, 0.509804f, 0, "Orange"},
    {0, 1, 1, "Indigo"},
};

constexpr int32_t first_named = 1000;
constexpr int32_t named_count = static_cast<int32_t>(sizeof named_colours / sizeof named_colours[0]);

bool is_named(int32_t code) { return code >= first_named && code < first_named + named_count; }

// Indexes the table unchecked, so the code must have passed is_named.
void set_named(int32_t code, PsColour &out)
{
    const named_colour &c = named_colours[code - first_named];
    out.red = c.red;
    out.green = c.green;
    out.blue = c.blue;
    std::snprintf(out.name, sizeof out.name, "%s", c.name);
}

void set_grey(int32_t code, PsColour &out)
{
    float level = static_cast<float>(code) / 255.0f;
    out.red = out.green = out.blue = level;
    // Cut, not rounded: 128 gives 50.2 and "gray50", and 254 gives "gray99", the longest.
    int percent = static_cast<int>(static_cast<double>(code) / 255.0 * 100.0);
    std::snprintf(out.name, sizeof out.name, "gray%d", percent);
}

}  // namespace

void ps_ramp_colour(int32_t index, PsColour &out)
{
    if (index < 0)
        index = 0;
    if (index > 63)
        index = 63;
    double v = index / 63.0;
    double t = 4.0 * v;
    double r, g, b;
    // Each quarter moves one component while the others stand still. Index 8 gives t = 0.508, so
    // green is 129 and the name "#0081ff".
    if (v < 0.25) {
        r = 0;
        g = t * 255;
        b = 255;
    } else if (v < 0.5) {
        r = 0;
        g = 255;
        b = (2 - t) * 255;
    } else if (v < 0.75) {
        r = (t - 2) * 255;
        g = 255;
        b = 0;
    } else {
        r = 255;
        g = (4 - t) * 255;
        b = 0;
    }
    // Cut each component first: the name and the components must agree.
    int ri = static_cast<int>(r), gi = static_cast<int>(g), bi = static_cast<int>(b);
    out.red = static_cast<float>(ri) / 255.0f;
    out.green = static_cast<float>(gi) / 255.0f;
    out.blue = static_cast<float>(bi) / 255.0f;
    std::snprintf(out.name, sizeof out.name, "#%.2x%.2x%.2x", static_cast<unsigned>(ri),
                  static_cast<unsigned>(gi), static_cast<unsigned>(bi));
}

void ps_colour(int32_t code, PsColour &out, int32_t default_code, int colour_mode)
{
    if (code >= 0 && code <= 254) {
        if (colour_mode)
            ps_ramp_colour(code, out);
        else
            set_grey(code, out);
        return;
    }
    if (is_named(code)) {
        set_named(code, out);
        return;
    }
    // A default that is not a named code either ends at the first row, black.
    if (is_named(default_code))
        set_named(default_code, out);
    else
        set_named(first_named, out);
}

}  // namespace ril
