// The command modules of the image and signal toolbox: file images and matrices
// (chain slot 8), image analysis (slot 16) and the image-object toolbox (slot 17).
#pragma once

#include "ril.h"

namespace ril {

int image_commands(root_handle root, const char *word, ret_buffer **reply);
int image_analysis_commands(root_handle root, const char *word, ret_buffer **reply);
int toolbox_commands(root_handle root, const char *word, ret_buffer **reply);

}  // namespace ril
