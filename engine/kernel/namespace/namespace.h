// The name space: entries, directory lists with their "." and ".." links,
// "/sys" with the current directory, paths and their resolution, creation,
// removal, renaming and frame links.
//
// Directory lists and frame member arrays change only through the functions
// of this header and frames.h (large lists and frames keep a name index that
// these functions maintain). Code that rearranges a member array in place
// calls forget_name_index(frame) afterwards.
#pragma once

#include <string>

#include "ril.h"

namespace ril {

// Longest path, or piece of a path, the name space accepts (-135 beyond).
constexpr int max_path_length = 255;

// The record of "/sys": the head of the current directory list. The executor
// hands modules &record->current as their root handle.
struct sys_record {
    name_entry *current;
};

// ---- Path pieces (pure text; 0 or the code given) ------------------------

// Text before the last "/" ("/" when that is the first character, "" when
// there is none). 0, -135.
int path_directory(const char *path, std::string &out);
// Text after the last "/" (the whole path without one). -131 when the path
// is null or ends with "/", -135.
int path_entry_name(const char *path, std::string &out);
// Within the entry name, the text before its n-th "." (n = -1: the last).
// -1 and "" when the entry name has no "." after its first character, is
// "..", or has fewer than n such dots; -131, -135.
int path_frame_part(const char *path, std::string &out, int n);
// The entry name's text after its last "." (the whole entry name when it has
// no "." after its first character). -131 when it ends with ".", -135.
int path_member_name(const char *path, std::string &out);
// Text before the n-th "." (n = -1: the last) of the whole text, directories
// included. -1 and "" when there is no "." after the first character; -135.
int frame_path_of(const char *text, std::string &out, int n);

// ---- Root, "/sys" and directories ------------------------------------------

// Makes the root entry (".", type 6, usage 2, count 1, data = itself); *cell := it. 0, -2.
int create_root(name_entry **cell);
// Frees the whole tree, "/macros" and "/sys" included; *cell := null. 0.
int delete_root(name_entry **cell);
// The root entry, reached from a list head through ".." links; -130.
int find_root(name_entry *list, name_entry **root_out);
// Creates "/sys" (current directory := the root list) and "/macros". 0, -100, -2, ...
int init_sys_entry(root_handle root);
// Frees "/sys" and unlinks it from the root list. 0, -104.
int delete_sys_entry(root_handle root);
// The "/sys" record of the tree that holds `list`, or null.
sys_record *find_sys_record(name_entry *list);

// The list head named by a directory text (null or "" = the handle's list).
// 0, -130, -132, -135.
int resolve_directory(root_handle root, const char *dir, name_entry **list_out);
// The entry at a path. 0, -104 (*out null), -130, -131, -132, -135. A
// failure notes the name as the line's error detail.
int find_entry(root_handle root, const char *path, name_entry **out);
// 0 when nothing has the path, -100 when an entry has it (noted as the
// line's error detail).
int check_name_free(root_handle root, const char *path);
// "/" for the root list, "/a/b" below it. 0, -133.
int print_working_directory(name_entry *list, std::string &out);
// A new directory with its "." and ".." links. 0, -100, -130, -131, -132, -135, -2.
int make_directory(root_handle root, const char *path);
// Frees an empty directory. 0, -125 (link, current directory or an ancestor
// of it), -132 (not a directory), -134 (not empty), lookup codes.
int remove_directory(root_handle root, const char *path);
// Renames in place; a directory part of new_name is ignored and its member
// name becomes the entry's name. 0, -100, -102, -105, -125, -131, -135.
int rename_entry(root_handle root, const char *old_path, const char *new_name);

// ---- Entries ---------------------------------------------------------------

// An unlinked entry owning a copy of name. 0, -101, -102.
int new_entry(const char *name, int type, int usage, int count, void *data, name_entry **out);
// Creates and places an entry (in the directory list, or in the frame its
// frame part names); takes data (and, for strings, each string) off the
// scratch list. *made (when given) receives the entry. On failure the data
// stays with the caller. 0, -100, -101, -102, -104, -107, -109, -110, -130,
// -131, -132, -135.
int insert_entry(root_handle root, const char *path, int type, int usage, int count, void *data,
                 name_entry **made = nullptr);
// A structure entry (type 5, count 1) with its delete function. Codes as insert_entry.
int insert_struct(root_handle root, const char *path, int usage, void *record,
                  int (*delete_fn)(void *), name_entry **made = nullptr);

// Appends an entry at the end of a directory list. 0, -110 (no list).
int list_append(name_entry *list, name_entry *entry);
// Takes an entry out of its directory list (previous and next become null).
void list_unlink(name_entry *entry);

// ---- Frames ----------------------------------------------------------------

// Appends member to frame and frame to member's referrers. 0, -107.
int link_entries(name_entry *frame, name_entry *member);
// Removes both links, keeping the order of the rest. 0, -111, -112, -113.
int unlink_entries(name_entry *frame, name_entry *member);
// Makes an existing entry a member of an existing frame. 0, -105, -106,
// -114 (also for the frame itself or a frame that holds it), -118 (also
// for directories and links), -135.
int link_into_frame(root_handle root, const char *frame_path, int type_filter, int usage_filter,
                    const char *entry_path);
// link_into_frame without filters.
int link_member(root_handle root, const char *frame_path, const char *entry_path);
// The first member of a frame with that name, or null.
name_entry *find_member(name_entry *frame, const char *name);
// Drops the name index of a frame or list head whose entries were changed in place.
void forget_name_index(name_entry *container);

// ---- Deletion --------------------------------------------------------------

// Deletes by type (forced: also out of a directory list while frames still
// hold it). 0, -119, -121, or the delete function's negative result.
int delete_entry(name_entry *entry, int forced);
// Finds the entry and deletes it forced.
int remove_entry(root_handle root, const char *path);
// Unlinks one member and deletes it unless held elsewhere. 0, -106, -109.
int remove_frame_member(root_handle root, const char *frame_path, const char *member_name);
// Unlinks the entry from every frame that holds it, then deletes it forced.
int remove_entry_with_references(root_handle root, const char *path);
// Deletes everything from this list entry on, recursively; keeps links,
// "/sys", "/macros" with its macros, and the directories that lead to the
// current directory in "/sys" (emptied, not removed).
int clear_directory_tree(name_entry *from);
// The rm operation: null or "*" clears the current directory; a directory is
// cleared and removed; anything else removed. -125 for links, "/sys" and
// directories on the way to a current directory; lookup codes.
int remove_path(root_handle root, const char *path);

}  // namespace ril
