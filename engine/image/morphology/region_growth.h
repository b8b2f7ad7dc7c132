// Region filling and component extraction: a seed grown by a structuring
// element inside a mask, round after round, until it no longer changes.
#pragma once

#include "image/morphology/morphology.h"

namespace ril {

// Grows x by the element inside mask until it no longer changes: each round
// x = dilation(x) AND mask (a seed that already holds every pixel is left
// as it is). Each round after the first visits only the pixels that read a
// pixel the round before changed, so a growth costs the pixels it reaches,
// not rounds times the image. False when the set swings between two sets,
// or still changes after width * height + 2 rounds (an element without its
// origin can make it do either); x then holds the last set.
bool grow_inside(binary_map &x, const binary_map &mask, const structuring_element &b);

}  // namespace ril
