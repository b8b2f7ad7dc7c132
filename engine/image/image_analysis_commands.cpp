// Image analysis: thresholds, Hough transform, counting frames, fractal dimension.
// Not built yet: the word is left to the next module of the chain.
#include "image/image_modules.h"

namespace ril {

int image_analysis_commands(const module_call &)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
