// The blob words of the toolbox: imsegment, imfloodsegment and
// imsegmentcoloring. Each handler is one row of the toolbox's word table.
//
// The segmenting words write one data-frame record per blob pixel (fields
// "blob" when -blobindex is exactly "true", "x", "y") and one class "c<n>"
// per blob listing its record numbers. The class data is made first, so
// when only the data frame's name is taken the new empty class data stays.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

int cmd_imsegment(const module_call &call, const command_args &a);
int cmd_imfloodsegment(const module_call &call, const command_args &a);
int cmd_imsegmentcoloring(const module_call &call, const command_args &a);

}  // namespace ril
