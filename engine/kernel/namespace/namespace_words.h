// The handlers of the name-space command words, one source per topic; the
// module's word table, with the options of every word, is in
// namespace_commands.cpp.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

int cmd_ls(const module_call &call, const command_args &a);

int cmd_copy(const module_call &call, const command_args &a);
int cmd_transpose(const module_call &call, const command_args &a);
int cmd_select(const module_call &call, const command_args &a);

int cmd_getdata(const module_call &call, const command_args &a);
int cmd_viewdata(const module_call &call, const command_args &a);
int cmd_setdata(const module_call &call, const command_args &a);
int cmd_len(const module_call &call, const command_args &a);

int cmd_flds2str(const module_call &call, const command_args &a);
int cmd_insmacro(const module_call &call, const command_args &a);

}  // namespace ril
