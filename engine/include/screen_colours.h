/* Colour codes as screen colours: the one mapping that the engine's painters
 * and the shell's graphic view share, so both show an item alike. Header
 * only, so a host includes it without linking anything; it compiles as C
 * (the ril_ functions and RilRgbColour) and as C++ (namespace ril as well).
 * (The PostScript writer keeps a table of its own.) */
#ifndef RIL_SCREEN_COLOURS_H
#define RIL_SCREEN_COLOURS_H

#include <stdint.h>

/* The functions below are C, casts and all; C++ code that warns of C's
 * casts includes them all the same. */
#if defined(__cplusplus) && defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#endif

typedef struct RilRgbColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
} RilRgbColour;

static inline RilRgbColour ril_rgb(uint8_t red, uint8_t green, uint8_t blue)
{
    RilRgbColour colour;
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
    return colour;
}

/* A product of the ramp cut toward zero, of which only the lowest 8 bits
 * count (indexes above 63 run past the ramp's ends and wrap). */
static inline uint8_t ril_ramp_channel(float product)
{
    return (uint8_t)((int64_t)product & 0xFF);
}

/* The 64-step ramp blue, cyan, green, yellow, red (index 0 .. 63). Green
 * peaks at 250. */
static inline RilRgbColour ril_colour_ramp(int index)
{
    const float v = (float)index / 63.0f;
    const float t = 4.0f * v;
    if (v < 0.25f)
        return ril_rgb(0, ril_ramp_channel(t * 250.0f), 255);
    if (v < 0.5f)
        return ril_rgb(0, 250, ril_ramp_channel((2.0f - t) * 255.0f));
    if (v < 0.75f)
        return ril_rgb(ril_ramp_channel((t - 2.0f) * 255.0f), 250, 0);
    return ril_rgb(255, ril_ramp_channel((4.0f - t) * 250.0f), 0);
}

/* Whether the code names a colour; any other (-1 among them) means the
 * default, and for a text's background none at all. */
static inline int ril_is_colour_code(int32_t code)
{
    return (code >= 0 && code <= 511) || (code >= 1000 && code <= 1009);
}

/* The screen colour of a colour code: grey levels 0 .. 255 (ramp indexes
 * when colour_mode is set), the ramp 256 .. 511 in steps of four, the named
 * colours 1000 .. 1009; any other code (-1 among them) is the default. */
static inline RilRgbColour ril_colour_code_to_rgb(int32_t code, int colour_mode, RilRgbColour default_colour)
{
    if (code >= 0 && code <= 255) {
        if (colour_mode)
            return ril_colour_ramp(code);
        return ril_rgb((uint8_t)code, (uint8_t)code, (uint8_t)code);
    }
    if (code >= 256 && code <= 511)
        return ril_colour_ramp((code - 256) / 4);
    switch (code) {
    case 1000: return ril_rgb(0, 0, 0);        /* black */
    case 1001: return ril_rgb(255, 255, 255);  /* white */
    case 1002: return ril_rgb(255, 0, 0);      /* red */
    case 1003: return ril_rgb(0, 255, 0);      /* green */
    case 1004: return ril_rgb(0, 0, 255);      /* blue */
    case 1005: return ril_rgb(255, 255, 0);    /* yellow */
    case 1006: return ril_rgb(255, 0, 255);    /* magenta */
    case 1007: return ril_rgb(191, 64, 0);     /* brown */
    case 1008: return ril_rgb(255, 192, 128);  /* orange */
    case 1009: return ril_rgb(0, 255, 255);    /* cyan */
    default: return default_colour;
    }
}

#if defined(__cplusplus) && defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#ifdef __cplusplus

/* The same mapping for C++ code: a colour that starts black and compares
 * with ==. */
namespace ril {

struct rgb_colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

constexpr bool operator==(const rgb_colour &a, const rgb_colour &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

constexpr bool operator!=(const rgb_colour &a, const rgb_colour &b) { return !(a == b); }

inline rgb_colour from_ril_rgb(RilRgbColour c) { return rgb_colour{c.red, c.green, c.blue}; }

inline uint8_t ramp_channel(float product) { return ril_ramp_channel(product); }

inline rgb_colour colour_ramp(int index) { return from_ril_rgb(ril_colour_ramp(index)); }

inline bool is_colour_code(int32_t code) { return ril_is_colour_code(code) != 0; }

inline rgb_colour colour_code_to_rgb(int32_t code, int colour_mode, rgb_colour default_colour)
{
    return from_ril_rgb(ril_colour_code_to_rgb(code, colour_mode,
                                               ril_rgb(default_colour.red, default_colour.green, default_colour.blue)));
}

}  // namespace ril

#endif

#endif /* RIL_SCREEN_COLOURS_H */
