// Colour codes of display-list items as Qt colours, through the engine's own
// mapping (screen_colours.h), so the view and the engine's painters agree.
#pragma once

#include <QColor>

#include <cstdint>

// The screen colour of a colour code; Default for a code without one (-1
// among them). RampFlag: codes 0 .. 255 are ramp indexes.
QColor ColourOfCode(int32_t Code, bool RampFlag, const QColor &Default);
// Step 0 .. 63 of the blue-to-red ramp.
QColor RampColour(int Step);
// The toolkit's packed colour value R + 256 G + 65536 B.
int PackRGB(int R, int G, int B);
