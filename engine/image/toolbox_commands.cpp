// The image-object toolbox: segmentation, blobs, point patterns, tessellations.
// Not built yet: the word is left to the next module of the chain.
#include "image/image_modules.h"

namespace ril {

int toolbox_commands(const module_call &)
{
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
