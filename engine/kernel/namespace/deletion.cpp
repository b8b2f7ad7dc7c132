// Deleting entries, clearing directories and the rm operation; deleting
// the whole tree.
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/namespace/name_index.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_internal.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/large_blocks.h"

namespace ril {
namespace {

void free_strings(name_entry *e)
{
    char **strings = static_cast<char **>(e->data);
    for (int i = 0; strings && i < e->count; i++)
        free(strings[i]);
}

void drop_referrer(name_entry *member, name_entry *frame)
{
    for (int i = 0; i < member->ref_count; i++) {
        if (member->referrers[i] == frame) {
            memmove(member->referrers + i, member->referrers + i + 1,
                    (static_cast<size_t>(member->ref_count) - i - 1) * sizeof(name_entry *));
            if (--member->ref_count == 0) {
                free(member->referrers);
                member->referrers = nullptr;
            }
            return;
        }
    }
}

// Empties a frame: each member in order loses this frame and is deleted
// unless something else still holds it. The array is taken out of the frame
// first, so emptying a wide frame is linear.
void empty_frame(name_entry *frame)
{
    name_entry **members = static_cast<name_entry **>(frame->data);
    int n = members ? frame->count : 0;
    forget_name_index(frame);
    frame->data = nullptr;
    frame->count = 0;
    for (int i = 0; i < n; i++) {
        if (!members[i])
            continue;
        drop_referrer(members[i], frame);
        delete_entry(members[i], 0);
    }
    free(members);
}

int unlink_from_all_frames(name_entry *e)
{
    while (e->ref_count > 0) {
        int r = unlink_entries(e->referrers[0], e);
        if (r)
            return r;
    }
    return 0;
}

bool is_root_list_entry_named_macros(name_entry *e, bool root_list)
{
    return root_list && e->name && strcmp(e->name, "macros") == 0;
}

// Frees everything of a list, links and "/sys" included (the tree is going away).
void destroy_list(name_entry *head)
{
    forget_name_index(head);
    name_entry *e = head->next;
    while (e) {
        name_entry *next = e->next;
        if (e->type == TYPE_DIR && e->usage == USAGE_DIR) {
            name_entry *sub = static_cast<name_entry *>(e->data);
            if (sub) {
                destroy_list(sub);
                free_entry_record(sub);
            }
            list_unlink(e);
            free_entry_record(e);
        } else if (e->type == TYPE_DIR && e->usage == USAGE_DIR_LINK) {
            // freed with the list below
        } else if (e->usage == USAGE_SYS && e->type == TYPE_STRUCT) {
            unlink_from_all_frames(e);
            list_unlink(e);
            free(e->data);
            free_entry_record(e);
        } else {
            unlink_from_all_frames(e);
            if (delete_entry(e, 1) != 0) {  // data it cannot free is left, the record is not
                list_unlink(e);
                free_entry_record(e);
            }
        }
        e = next;
    }
    // Only links are left.
    for (e = head->next; e;) {
        name_entry *next = e->next;
        free_entry_record(e);
        e = next;
    }
    head->next = nullptr;
}

// A removal of "/sys" answers code and says why nothing was removed.
int keep_sys(int code)
{
    note_error_detail(code, "/sys is kept: the engine's current folder and its state live there");
    return code;
}

}  // namespace

int delete_entry(name_entry *e, int forced)
{
    if (!e)
        return 0;
    if (e->ref_count > 0) {
        // "/sys" stays whatever frame links it: without it no line runs.
        if (forced && e->usage == USAGE_SYS)
            return keep_sys(ERR_NO_DELETE_FUNCTION);
        if (forced)
            list_unlink(e);
        return 0;
    }
    if (!forced && e->prev)
        return 0;
    // A large vector's block (a text field's too) is kept for the next of
    // about its size: a file loaded again after its frame was removed then
    // writes into pages already mapped.
    switch (e->type) {
    case TYPE_INT:
    case TYPE_FLOAT:
        large_block_free(e->data);
        break;
    case TYPE_STRING:
        free_strings(e);
        large_block_free(e->data);
        break;
    case TYPE_FRAME:
        if (e->delete_guard)
            return 0;
        e->delete_guard = 1;
        empty_frame(e);
        e->delete_guard = 0;
        break;
    case TYPE_STRUCT: {
        if (!e->delete_fn)
            return e->usage == USAGE_SYS ? keep_sys(ERR_NO_DELETE_FUNCTION) : ERR_NO_DELETE_FUNCTION;
        int r = e->delete_fn(e->data);
        if (r < 0)
            return r;
        break;
    }
    default:
        return ERR_NOT_BASIC_TYPE;
    }
    list_unlink(e);
    free_entry_record(e);
    return 0;
}

int remove_entry(root_handle root, const char *path)
{
    name_entry *e = nullptr;
    int r = find_entry(root, path, &e);
    if (r)
        return r;
    return delete_entry(e, 1);
}

int remove_frame_member(root_handle root, const char *frame_path, const char *member_name)
{
    name_entry *frame = nullptr;
    int r = find_entry(root, frame_path, &frame);
    if (r == ERR_PATH_TOO_LONG)
        return r;
    if (r)
        return ERR_ENTRY_NOT_FOUND;
    if (frame->type != TYPE_FRAME)
        return ERR_PARENT_NOT_FRAME;
    std::string member;
    if (path_member_name(member_name, member) != 0)
        return ERR_ENTRY_NOT_FOUND;
    name_entry *e = find_member(frame, member.c_str());
    if (!e)
        return ERR_ENTRY_NOT_FOUND;
    r = unlink_entries(frame, e);
    if (r)
        return r;
    frame->delete_guard = 1;
    r = delete_entry(e, 0);
    frame->delete_guard = 0;
    return r;
}

int remove_entry_with_references(root_handle root, const char *path)
{
    name_entry *e = nullptr;
    int r = find_entry(root, path, &e);
    if (r)
        return r;
    r = unlink_from_all_frames(e);
    if (r)
        return r;
    return delete_entry(e, 1);
}

int clear_directory_tree(name_entry *from)
{
    if (!from)
        return 0;
    name_entry *head = list_head_of(from);
    std::string where;
    if (print_working_directory(head, where) == 0 && where == "/macros")
        return 0;
    bool root_list = head->data == head;
    sys_record *sys = find_sys_record(head);
    for (name_entry *e = from; e;) {
        name_entry *next = e->next;
        if (is_root_list_entry_named_macros(e, root_list) ||
            (e->type == TYPE_DIR && e->usage == USAGE_DIR_LINK) || e->usage == USAGE_SYS) {
            e = next;
            continue;
        }
        int r;
        if (e->type == TYPE_DIR && e->usage == USAGE_DIR) {
            r = clear_directory_tree(static_cast<name_entry *>(e->data));
            if (r)
                return r;
            // A directory on the way to the current one stays (emptied).
            if (!(sys && directory_leads_to(e, sys->current)))
                free_empty_directory(e);
        } else {
            r = unlink_from_all_frames(e);
            if (!r)
                r = delete_entry(e, 1);
            if (r)
                return r;
        }
        e = next;
    }
    return 0;
}

int remove_path(root_handle root, const char *path)
{
    if (!path || strcmp(path, "*") == 0) {
        if (!root || !*root)
            return ERR_NO_ROOT;
        return clear_directory_tree(*root);
    }
    name_entry *e = nullptr;
    int r = find_entry(root, path, &e);
    if (r)
        return r;
    if (e->usage == USAGE_SYS)
        return keep_sys(ERR_NOT_ALLOWED);
    if (e->type == TYPE_DIR && e->usage == USAGE_DIR_LINK)
        return ERR_NOT_ALLOWED;
    if (e->type == TYPE_DIR && e->usage == USAGE_DIR) {
        if (directory_in_use(root, e))
            return ERR_NOT_ALLOWED;
        r = clear_directory_tree(static_cast<name_entry *>(e->data));
        if (r)
            return r;
        return free_empty_directory(e);
    }
    return delete_entry(e, 1);
}

int delete_root(name_entry **cell)
{
    if (!cell || !*cell)
        return 0;
    name_entry *root = nullptr;
    if (find_root(*cell, &root) != 0)
        root = *cell;
    destroy_list(root);
    free_entry_record(root);
    *cell = nullptr;
    return 0;
}

}  // namespace ril
