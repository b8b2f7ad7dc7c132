// Label-equivalence lists: the state of one connected-component labelling
// run. Each label object belongs to a label list of pixel nodes; merging two
// components appends one list to the other and makes every object of the
// second belong to the first.
//
// The state belongs to the labelling run that made it (a label_lists value
// on the handler's stack) and is freed with it on every path. Merges cost
// O(1) plus a near-constant look-up: a merged list is retired with a link to
// the list it joined (a union-find over lists), so no object is ever
// scanned, and node chains are joined through their tail pointers. The order
// of the live lists and of the nodes stays as if the objects were repointed.
#pragma once

#include <stdint.h>

#include <deque>

namespace ril {

struct label_node {
    int32_t x, y, level;
    label_node *next;
};

struct label_list {
    label_node *first, *last;
    label_list *previous, *next;  // the chain of live lists
    label_list *joined;           // null while live; after a merge, the list it joined
};

struct label_object {
    label_list *list;  // the list it was made with, or one it joined since: read it with label_list_of
    label_object *next;
};

struct label_lists {
    label_list *first_list = nullptr, *last_list = nullptr;
    label_object *first_object = nullptr, *last_object = nullptr;
    // Storage of every record made since the last label_lists_free.
    std::deque<label_node> nodes;
    std::deque<label_list> lists;
    std::deque<label_object> objects;
};

// Frees every node, list and object and empties both chains.
void label_lists_free(label_lists &state);

// A new object with a new list of one node (x, y, level), the list appended
// to the chain of lists and the object to the chain of objects.
label_object *label_list_new(label_lists &state, int32_t x, int32_t y, int32_t level);

// Appends a node to the end of the object's list.
void label_node_add(label_lists &state, label_object *object, int32_t x, int32_t y, int32_t level);

// Appends the nodes of other's list to object's list, takes other's list out
// of the chain, and from then on every object of it belongs to object's
// list. Objects that already share a list are left as they are.
void label_lists_merge(label_lists &state, label_object *object, label_object *other);

// The live list an object belongs to.
label_list *label_list_of(label_object *object);

}  // namespace ril
