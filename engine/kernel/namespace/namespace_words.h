// The handlers of the name-space command words, one source per topic; the
// module's word table is in namespace_commands.cpp. Each handler reads its
// options through the token cursor (which stands on the command word).
#pragma once

#include "ril.h"

namespace ril {

// "Data frame does not contain any fields".
constexpr int err_no_fields = -210;

// Reads exactly n further tokens into args: -3 for fewer or more.
int read_exact_arguments(const char **args, int n);

int cmd_ls(root_handle root, ret_buffer **reply);

int cmd_copy(root_handle root, ret_buffer **reply);
int cmd_transpose(root_handle root, ret_buffer **reply);
int cmd_select(root_handle root, ret_buffer **reply);

int cmd_getdata(root_handle root, ret_buffer **reply);
int cmd_viewdata(root_handle root, ret_buffer **reply);
int cmd_setdata(root_handle root, ret_buffer **reply);
int cmd_len(root_handle root, ret_buffer **reply);

int cmd_flds2str(root_handle root, ret_buffer **reply);
int cmd_insmacro(root_handle root, ret_buffer **reply);

}  // namespace ril
