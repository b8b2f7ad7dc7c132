// The executor's chain: every command module in its slot, in the order the
// executor offers a command word, installed with the kernel's hooks. This
// file and engine_hooks.cpp are the only places that know every engine folder.
#include "assembly/engine_assembly.h"
#include "data/data_module.h"
#include "fuzzy/fuzzy_module.h"
#include "graphics/graphics_module.h"
#include "image/image_modules.h"
#include "kernel/interpreter/command_modules.h"
#include "kernel/interpreter/engine_hooks.h"
#include "methods/methods_modules.h"
#include "remote/remote_module.h"
#include "som/som_modules.h"
#include "survey/missing_data_module.h"
#include "text/text_module.h"

namespace ril {
namespace {

// Slot 10 has no module.
int empty_commands(const module_call &) { return ERR_UNKNOWN_COMMAND; }

const chain_slot chain_table[command_chain_length] = {
    {"executor", executor_commands},
    {"namespace", namespace_commands},
    {"file", file_commands},
    {"graphics", graphics_commands},
    {"fuzzy", fuzzy_commands},
    {"som", som_commands},
    {"data", data_commands},
    {"image", image_commands},
    {"method", method_commands},
    {"empty", empty_commands},
    {"host", host_commands},
    {"text", text_commands},
    {"sequence", sequence_commands},
    {"missing_data", missing_data_commands},
    {"rule", rule_commands},
    {"image_analysis", image_analysis_commands},
    {"toolbox", toolbox_commands},
    {"matrix", matrix_commands},
    {"remote", remote_commands},
    {"control", control_commands},
    {"script", script_commands},
};

}  // namespace

void assemble_engine() { install_engine(chain_table, &assembled_hooks); }

}  // namespace ril
