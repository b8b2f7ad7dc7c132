// Label-equivalence lists: node and list order through merges, objects that
// follow their merged lists, and merges of long chains in linear time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/core/label_lists.h"

namespace ril {
namespace {

std::vector<int32_t> xs_of(const label_list *list)
{
    std::vector<int32_t> xs;
    for (const label_node *n = list->first; n; n = n->next)
        xs.push_back(n->x);
    return xs;
}

// The first x of every live list, in chain order.
std::vector<int32_t> chain_of(const label_lists &state)
{
    std::vector<int32_t> firsts;
    const label_list *last = nullptr;
    for (const label_list *l = state.first_list; l; l = l->next) {
        EXPECT_EQ(last, l->previous);
        firsts.push_back(l->first->x);
        last = l;
    }
    EXPECT_EQ(last, state.last_list);
    return firsts;
}

TEST(LabelLists, MergeAppendsNodesAndUnlinksTheList)
{
    label_lists state;
    label_object *a = label_list_new(state, 1, 0, 5);
    label_object *b = label_list_new(state, 2, 0, 5);
    label_object *c = label_list_new(state, 3, 0, 5);
    label_node_add(state, a, 10, 1, 5);
    label_node_add(state, b, 20, 1, 5);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), chain_of(state));

    label_lists_merge(state, c, a);  // the first list goes
    EXPECT_EQ((std::vector<int32_t>{2, 3}), chain_of(state));
    EXPECT_EQ((std::vector<int32_t>{3, 1, 10}), xs_of(label_list_of(c)));
    EXPECT_EQ(label_list_of(a), label_list_of(c));

    label_lists_merge(state, b, c);  // the last list goes
    EXPECT_EQ((std::vector<int32_t>{2}), chain_of(state));
    EXPECT_EQ((std::vector<int32_t>{2, 20, 3, 1, 10}), xs_of(label_list_of(a)));
    // a was merged twice over: it follows both merges, and nodes added
    // through it land at the end of the one live list.
    label_node_add(state, a, 99, 0, 5);
    EXPECT_EQ(99, label_list_of(b)->last->x);
    label_lists_merge(state, a, b);  // already one list: nothing changes
    EXPECT_EQ((std::vector<int32_t>{2, 20, 3, 1, 10, 99}), xs_of(label_list_of(c)));

    // The chain of objects keeps every object in the order made.
    std::vector<label_object *> objects;
    for (label_object *o = state.first_object; o; o = o->next)
        objects.push_back(o);
    EXPECT_EQ((std::vector<label_object *>{a, b, c}), objects);

    label_lists_free(state);
    EXPECT_EQ(nullptr, state.first_list);
    EXPECT_EQ(nullptr, state.first_object);
    label_object *d = label_list_new(state, 7, 7, 7);
    EXPECT_EQ((std::vector<int32_t>{7}), chain_of(state));
    EXPECT_EQ(d, state.last_object);
}

// Each list merged into the next one: the first object's list is then
// retired n - 1 times over, and a repointing that scanned the objects would
// be quadratic. Every node stays, in merge order.
TEST(LabelLists, ManyMergesStayLinear)
{
    label_lists state;
    const int n = 200000;
    std::vector<label_object *> objects;
    for (int i = 0; i < n; i++)
        objects.push_back(label_list_new(state, i, 0, 0));
    for (int i = 1; i < n; i++)
        label_lists_merge(state, objects[static_cast<size_t>(i)], objects[static_cast<size_t>(i - 1)]);
    const label_list *all = label_list_of(objects[0]);
    EXPECT_EQ(all, state.first_list);
    EXPECT_EQ(all, state.last_list);
    EXPECT_EQ(all, label_list_of(objects[static_cast<size_t>(n / 2)]));
    int count = 0, expected = n - 1;
    bool ordered = true;
    for (const label_node *node = all->first; node; node = node->next, count++)
        ordered = ordered && node->x == expected--;
    EXPECT_EQ(n, count);
    EXPECT_TRUE(ordered);
}

}  // namespace
}  // namespace ril
