// The executor's chain: every command module in its slot, in the order the
// executor offers a command word. This file and engine_hooks.cpp are the only
// places that know every engine folder.
#include "data/data_module.h"
#include "fuzzy/fuzzy_module.h"
#include "graphics/graphics_module.h"
#include "image/image_modules.h"
#include "kernel/interpreter/command_modules.h"
#include "methods/methods_modules.h"
#include "remote/remote_module.h"
#include "som/som_modules.h"
#include "survey/missing_data_module.h"
#include "text/text_module.h"

namespace ril {
namespace {

int slot_executor(const module_call &c) { return executor_commands(c.root, c.word, c.reply, c.args); }
int slot_namespace(const module_call &c) { return namespace_commands(c.root, c.word, c.reply); }
int slot_file(const module_call &c) { return file_commands(c.root, c.word, c.reply); }
int slot_graphics(const module_call &c) { return graphics_commands(c.root, c.word, c.reply); }
int slot_fuzzy(const module_call &c) { return fuzzy_commands(c.root, c.word, c.reply); }
int slot_som(const module_call &c) { return som_commands(c.root, c.word, c.reply); }
int slot_data(const module_call &c) { return data_commands(c.root, c.word, c.reply); }
int slot_image(const module_call &c) { return image_commands(c.root, c.word, c.reply); }
int slot_method(const module_call &c) { return method_commands(c.root, c.word, c.reply, c.args); }
// Slot 10 has no module.
int slot_empty(const module_call &) { return ERR_UNKNOWN_COMMAND; }
int slot_host(const module_call &c) { return host_commands(c.root, c.word, c.reply, c.args); }
int slot_text(const module_call &c) { return text_commands(c.root, c.word, c.reply); }
int slot_sequence(const module_call &c) { return sequence_commands(c.root, c.word, c.reply); }
int slot_missing_data(const module_call &c) { return missing_data_commands(c.root, c.word, c.reply); }
int slot_rule(const module_call &c) { return rule_commands(c.root, c.word, c.reply); }
int slot_image_analysis(const module_call &c) { return image_analysis_commands(c.root, c.word, c.reply); }
int slot_toolbox(const module_call &c) { return toolbox_commands(c.root, c.word, c.reply); }
int slot_matrix(const module_call &c) { return matrix_commands(c.root, c.word, c.reply); }
int slot_remote(const module_call &c) { return remote_commands(c.root, c.word, c.reply); }
int slot_control(const module_call &c) { return control_commands(c.root, c.word, c.reply, c.args, c.argv, c.argc); }
int slot_script(const module_call &c) { return run_script(c.root, c.word, c.reply, c.args); }

}  // namespace

const chain_slot command_chain[command_chain_length] = {
    {"executor", slot_executor},
    {"namespace", slot_namespace},
    {"file", slot_file},
    {"graphics", slot_graphics},
    {"fuzzy", slot_fuzzy},
    {"som", slot_som},
    {"data", slot_data},
    {"image", slot_image},
    {"method", slot_method},
    {"empty", slot_empty},
    {"host", slot_host},
    {"text", slot_text},
    {"sequence", slot_sequence},
    {"missing_data", slot_missing_data},
    {"rule", slot_rule},
    {"image_analysis", slot_image_analysis},
    {"toolbox", slot_toolbox},
    {"matrix", slot_matrix},
    {"remote", slot_remote},
    {"control", slot_control},
    {"script", slot_script},
};

}  // namespace ril
