// Name indexes for large directory lists and frames. Lookups stay first-match
// in creation order; short lists and frames are simply walked.
#pragma once

#include <cstddef>
#include <string_view>

#include "ril.h"

namespace ril {

// Lists and frames with fewer entries than this are walked, not indexed.
constexpr int name_index_threshold = 32;

// The first entry of a directory list (from its head) with that name and,
// when type is nonzero, that type; null when none.
name_entry *list_find(name_entry *head, std::string_view name, int type);
// The last entry of a directory list.
name_entry *list_last(name_entry *head);
// The head of the directory list that holds entry.
name_entry *list_head_of(name_entry *entry);
// The first member of a frame with that name and, when type is nonzero, that type.
name_entry *frame_find(name_entry *frame, std::string_view name, int type);

// Bookkeeping of the list and frame operations.
void index_list_appended(name_entry *head, name_entry *entry);
void index_list_unlinking(name_entry *entry);
// old_data and old_count: the frame's member array before the change.
void index_member_appended(name_entry *frame, void *old_data, int old_count, name_entry *member);
void index_member_removed(name_entry *frame, void *old_data, int old_count, name_entry *member);
// entry->name is already the new name.
void index_entry_renamed(name_entry *entry, const char *old_name);
// entry is about to be freed.
void index_entry_freed(name_entry *entry);

// Number of live indexes (lists and frames), for tests.
size_t name_index_count();

}  // namespace ril
