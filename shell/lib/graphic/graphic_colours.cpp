/*
 * Turns engine colour codes and ramp steps into Qt colours, and packs colour parts into one int.
 */
#include "graphic/graphic_colours.h"

#include "screen_colours.h"

namespace {

QColor asQColor(ril::rgb_colour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

ril::rgb_colour asRgb(const QColor &colour)
{
    return {static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
            static_cast<uint8_t>(colour.blue())};
}

}  // namespace

QColor ColourOfCode(int32_t Code, bool RampFlag, const QColor &Default)
{
    return asQColor(ril::colour_code_to_rgb(Code, RampFlag ? 1 : 0, asRgb(Default)));
}

QColor RampColour(int Step)
{
    return asQColor(ril::colour_ramp(Step));
}

int PackRGB(int R, int G, int B)
{
    // Red is the lowest byte: (1, 2, 3) gives 1 + 512 + 196608 = 197121.
    return R + 256 * G + 65536 * B;
}
