// The binary morphology words of the toolbox: view changes of a set image,
// set operations, dilation and erosion and their compositions, region
// filling, connected components, thinning and painting under a mask. Each
// handler is one row of the toolbox's word table.
//
// A and B must be binary im images (else -3); the words with -x and -y add
// them to B's view offsets for the run (its origin) and take them back on
// every path. An offset sum outside the 32-bit range answers -3 and changes
// nothing. Results are new binary images of A's size and indexes, entered
// with im_register under -dest.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

// Which set operation or morphology operation a shared row runs.
enum set_operation : int { set_difference = 0, set_union = 1, set_intersection = 2 };
enum morphology_operation : int {
    morph_dilate = 0,
    morph_erode = 1,
    morph_open = 2,
    morph_close = 3,
    morph_boundary = 4
};
enum growth_operation : int { grow_region_fill = 0, grow_connected = 1 };

int cmd_imtranslate(const module_call &call, const command_args &a);
int cmd_imreflect(const module_call &call, const command_args &a);
int cmd_imcomplement(const module_call &call, const command_args &a);
int cmd_imsetoperation(const module_call &call, const command_args &a);
int cmd_immorphology(const module_call &call, const command_args &a);
int cmd_imgrow(const module_call &call, const command_args &a);
int cmd_imskeleton(const module_call &call, const command_args &a);
int cmd_imareacoloring(const module_call &call, const command_args &a);

}  // namespace ril
