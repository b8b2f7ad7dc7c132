// Colour codes as screen colours: the one mapping that the engine's painters
// and the shell's graphic view share, so both show an item alike. Header
// only, so the shell includes it without linking anything. (The PostScript
// writer keeps a table of its own.)
#pragma once

#include <cstdint>

namespace ril {

struct rgb_colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend constexpr bool operator==(const rgb_colour &, const rgb_colour &) = default;
};

// A product of the ramp cut toward zero, of which only the lowest 8 bits
// count (indexes above 63 run past the ramp's ends and wrap).
constexpr uint8_t ramp_channel(float product)
{
    return static_cast<uint8_t>(static_cast<int64_t>(product) & 0xFF);
}

// The 64-step ramp blue, cyan, green, yellow, red (index 0 .. 63). Green
// peaks at 250.
constexpr rgb_colour colour_ramp(int index)
{
    const float v = static_cast<float>(index) / 63.0f;
    const float t = 4.0f * v;
    if (v < 0.25f)
        return {0, ramp_channel(t * 250.0f), 255};
    if (v < 0.5f)
        return {0, 250, ramp_channel((2.0f - t) * 255.0f)};
    if (v < 0.75f)
        return {ramp_channel((t - 2.0f) * 255.0f), 250, 0};
    return {255, ramp_channel((4.0f - t) * 250.0f), 0};
}

// Whether the code names a colour; any other (-1 among them) means the
// default, and for a text's background none at all.
constexpr bool is_colour_code(int32_t code)
{
    return (code >= 0 && code <= 511) || (code >= 1000 && code <= 1009);
}

// The screen colour of a colour code: grey levels 0 .. 255 (ramp indexes
// when colour_mode is set), the ramp 256 .. 511 in steps of four, the named
// colours 1000 .. 1009; any other code (-1 among them) is the default.
constexpr rgb_colour colour_code_to_rgb(int32_t code, int colour_mode, rgb_colour default_colour)
{
    if (code >= 0 && code <= 255) {
        if (colour_mode)
            return colour_ramp(code);
        const uint8_t grey = static_cast<uint8_t>(code);
        return {grey, grey, grey};
    }
    if (code >= 256 && code <= 511)
        return colour_ramp((code - 256) / 4);
    switch (code) {
    case 1000: return {0, 0, 0};        // black
    case 1001: return {255, 255, 255};  // white
    case 1002: return {255, 0, 0};      // red
    case 1003: return {0, 255, 0};      // green
    case 1004: return {0, 0, 255};      // blue
    case 1005: return {255, 255, 0};    // yellow
    case 1006: return {255, 0, 255};    // magenta
    case 1007: return {191, 64, 0};     // brown
    case 1008: return {255, 192, 128};  // orange
    case 1009: return {0, 255, 255};    // cyan
    default: return default_colour;
    }
}

}  // namespace ril
