// The blob words of the toolbox: imsegment, imfloodsegment and
// imsegmentcoloring. Each handler is one row of the toolbox's word table.
//
// The segmenting words write one data-frame record per blob pixel (fields
// "blob" when -blobindex is exactly "true", "x", "y") and one class "c<n>"
// per blob listing its record numbers. The class data is made first, so
// when only the data frame's name is taken the new empty class data stays.
#pragma once

#include "image/blobs/segmentation.h"
#include "kernel/interpreter/command_words.h"

namespace ril {

// Writes segmented blobs as the segmenting words do: the class data -cout
// with one class "c<n>" per blob, then the data frame -dout with "blob"
// (when -blobindex is "true"), "x", "y" and, with_z, "z". The volume twin
// writes its records through this too.
int write_blob_records(const module_call &call, const command_args &a, const blob_records &r, bool with_z);

int cmd_imsegment(const module_call &call, const command_args &a);
int cmd_imfloodsegment(const module_call &call, const command_args &a);
int cmd_imsegmentcoloring(const module_call &call, const command_args &a);

}  // namespace ril
