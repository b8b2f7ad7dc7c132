// The basic im words of the toolbox: creating im images, their attributes
// and single pixels, conversion, copies, loading and saving, moves to and
// from file images and matrices, and the whole-image histogram, constraint,
// crop and negation. Each handler is one row of the toolbox's word table.
//
// Results are entered with im_register under -dest (or -n): a taken name
// answers -100 and the new image is freed. Sources are looked up with
// im_lookup (-104, -118). Fields go in with insert_field at the path given,
// with no frame: a dotted path joins a data frame (-203 when its record
// count differs, -211 for a name of 50 characters or more).
#pragma once

#include <stdint.h>

#include "kernel/interpreter/command_words.h"

namespace ril {

// Which attribute the attribute words reach (the row's operation).
enum im_attribute : int { im_time = 0, im_colour = 1, im_layer = 2 };
// Which part the pixel words reach.
enum im_part : int { im_real_part = 0, im_imaginary_part = 1 };

int cmd_imcreate(const module_call &call, const command_args &a);
int cmd_imgetattribute(const module_call &call, const command_args &a);
int cmd_imputattribute(const module_call &call, const command_args &a);
int cmd_imgetpixel(const module_call &call, const command_args &a);
int cmd_imputpixel(const module_call &call, const command_args &a);
int cmd_imconvert(const module_call &call, const command_args &a);
int cmd_imsize(const module_call &call, const command_args &a);
int cmd_imcopy(const module_call &call, const command_args &a);
int cmd_imcopylist(const module_call &call, const command_args &a);
int cmd_imload(const module_call &call, const command_args &a);
int cmd_imsave(const module_call &call, const command_args &a);
int cmd_image2im(const module_call &call, const command_args &a);
int cmd_im2image(const module_call &call, const command_args &a);
int cmd_matrix2im(const module_call &call, const command_args &a);
int cmd_im2matrix(const module_call &call, const command_args &a);
int cmd_im_nothing(const module_call &call, const command_args &a);
int cmd_imhistogram(const module_call &call, const command_args &a);
int cmd_imconstraint(const module_call &call, const command_args &a);
int cmd_imcrop(const module_call &call, const command_args &a);
int cmd_imnegate(const module_call &call, const command_args &a);

}  // namespace ril
