// The command modules of the image and signal toolbox: file images and matrices
// (chain slot 8), image analysis (slot 16) and the image-object toolbox (slot 17).
#pragma once

#include "kernel/interpreter/command_modules.h"
#include "ril.h"

namespace ril {

int image_commands(const module_call &call);
int image_analysis_commands(const module_call &call);
int toolbox_commands(const module_call &call);

// The word tables of slots 8, 16 and 17, for the checks that walk every command word.
struct word_table;
extern const word_table image_table;
extern const word_table image_analysis_table;
extern const word_table toolbox_table;

}  // namespace ril
