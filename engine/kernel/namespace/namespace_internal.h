// Helpers shared by the name-space sources (not for other subsystems).
#pragma once

#include <string_view>

#include "ril.h"

namespace ril {

// Splits a path at its last "/" into the directory text and the entry name.
// -131 for a null path or one ending with "/", -135 for one too long.
int split_path(const char *path, std::string_view &dir, std::string_view &name);
// Position of the last "." after the first character of an entry name
// (npos when none, and for ".."): where the frame path ends.
size_t frame_separator(std::string_view entry_name);
// resolve_directory on a piece of text.
int resolve_dir(root_handle root, std::string_view dir, name_entry **list);
// Splits path and resolves its directory: the list it names and the entry
// name within it. The codes of split_path and resolve_dir.
int resolve_path(root_handle root, const char *path, name_entry **list, std::string_view &name);
// The entry an entry name (with frame path or not) names within a list. 0, -104, -131.
int find_in_directory(name_entry *list, std::string_view entry_name, name_entry **out);
// True for entries named "." or "..", and empty names: never made by the creators.
bool reserved_name(std::string_view name);
// True when dir (a directory entry) is the directory of list or one of its ancestors.
bool directory_leads_to(name_entry *dir, name_entry *list);
// True when dir leads to the handle's current directory or to the one in "/sys".
bool directory_in_use(root_handle root, name_entry *dir);
// The ".." link of a list, or null.
name_entry *parent_link(name_entry *list);
// Frees an empty directory (its links and its entry); -134 when not empty.
int free_empty_directory(name_entry *dir);
// Frees an entry record, its name and referrer array (not its data).
void free_entry_record(name_entry *entry);
// Takes a vector the name space now owns off the scratch list, and with a
// string vector each of its strings.
void release_scratch_vector(int type, int count, void *data);

}  // namespace ril
