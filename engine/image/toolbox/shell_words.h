// The toolbox's housekeeping words: taking apart a text "name(arg, arg)"
// and working on the host's directories and files. Outputs are string fields
// of usage 101 inserted at the -fout path itself (no frame is made). Every
// failure of the file system answers ERR_LINKING.
#pragma once

#include <string>

#include "kernel/interpreter/command_words.h"

namespace ril {

// The text up to its first blank, "(" or end.
std::string function_name(const char *text);

// Argument `index` (from 0) of "name(a, b, ...)", blanks around it dropped.
// False when the "(" or the index-th "," after it is missing, or when the
// argument runs to the end of the text without a "," or ")".
bool function_argument(const char *text, int index, std::string &out);

// The value of an index option read as a decimal integer without checking
// its characters: text that is no number counts as 0.
int unchecked_integer(const char *text);

// Which entries a listing word takes (the row's operation).
enum listing_kind : int { list_all = 0, list_directories = 1, list_files = 2 };

int cmd_funcname(const module_call &call, const command_args &a);
int cmd_funcparam(const module_call &call, const command_args &a);
int cmd_shellgetcwd(const module_call &call, const command_args &a);
int cmd_shellsetcwd(const module_call &call, const command_args &a);
int cmd_shellmkdir(const module_call &call, const command_args &a);
int cmd_shellrmdir(const module_call &call, const command_args &a);
int cmd_shellcp(const module_call &call, const command_args &a);
int cmd_shellcpall(const module_call &call, const command_args &a);
int cmd_shellrm(const module_call &call, const command_args &a);
int cmd_shellrmall(const module_call &call, const command_args &a);
int cmd_shellls(const module_call &call, const command_args &a);

}  // namespace ril
