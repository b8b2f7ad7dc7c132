// Label-equivalence lists with merges that never scan the objects.
#include "image/core/label_lists.h"

namespace ril {

// Keeps the label lists of a labelling run as a union-find whose records live in the pools of the
// state. Objects reach their list through label_list_of, which follows the joined links left by
// merges, and adding and merging both start there. Freeing the state ends the life of every node,
// list and object pointer handed out.
void label_lists_free(label_lists &state)
{
    state.first_list = state.last_list = nullptr;
    state.first_object = state.last_object = nullptr;
    state.nodes.clear();
    state.lists.clear();
    state.objects.clear();
}

label_object *label_list_new(label_lists &state, int32_t x, int32_t y, int32_t level)
{
    label_node &node = state.nodes.add(label_node{x, y, level, nullptr});
    label_list &list = state.lists.add(label_list{&node, &node, state.last_list, nullptr, nullptr});
    if (state.last_list)
        state.last_list->next = &list;
    else
        state.first_list = &list;
    state.last_list = &list;

    label_object &object = state.objects.add(label_object{&list, nullptr});
    if (state.last_object)
        state.last_object->next = &object;
    else
        state.first_object = &object;
    state.last_object = &object;
    return &object;
}

// Must be used instead of reading object->list, which may name a retired list whose first and last
// are null.
label_list *label_list_of(label_object *object)
{
    label_list *root = object->list;
    while (root->joined)
        root = root->joined;
    // Path compression: later look-ups of this object's former lists are direct.
    for (label_list *l = object->list; l != root;) {
        label_list *up = l->joined;
        l->joined = root;
        l = up;
    }
    object->list = root;
    return root;
}

void label_node_add(label_lists &state, label_object *object, int32_t x, int32_t y, int32_t level)
{
    label_list *list = label_list_of(object);
    label_node &node = state.nodes.add(label_node{x, y, level, nullptr});
    // No null check is needed: a live list starts with one node and never loses any.
    list->last->next = &node;
    list->last = &node;
}

void label_lists_merge(label_lists &state, label_object *object, label_object *other)
{
    label_list *keep = label_list_of(object);
    label_list *gone = label_list_of(other);
    // Without this test the list would be linked to itself, making its node chain and its joined
    // link endless.
    if (keep == gone)
        return;
    // The kept nodes come first: 1, 2 merged with 3, 4 reads 1, 2, 3, 4.
    keep->last->next = gone->first;
    keep->last = gone->last;

    if (gone->previous)
        gone->previous->next = gone->next;
    else
        state.first_list = gone->next;
    if (gone->next)
        gone->next->previous = gone->previous;
    else
        state.last_list = gone->previous;
    gone->first = gone->last = nullptr;
    gone->previous = gone->next = nullptr;
    // The retired record stays in its pool because objects may still point at it; this link leads
    // them to the live list.
    gone->joined = keep;
}

}  // namespace ril
