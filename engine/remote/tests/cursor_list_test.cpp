/*
 * Checks the list's two ways of being read, through its cursor and through its node links, while
 * records are appended and removed. After removals the links are walked from the head, so a broken
 * link or a stale tail shows as a wrong sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "remote/cursor_list.h"

namespace ril {
namespace {

std::vector<int> walk(const cursor_list<int> &list)
{
    std::vector<int> values;
    for (auto *n = list.head(); n; n = n->next)
        values.push_back(n->record);
    return values;
}

TEST(CursorList, CursorMovesAndRemovalKeepsTheListWhole)
{
    cursor_list<int> list;
    EXPECT_EQ(nullptr, list.first());
    EXPECT_EQ(nullptr, list.next());
    for (int i = 1; i <= 4; i++)
        ASSERT_TRUE(list.append(i));
    EXPECT_EQ(1, *list.first());
    EXPECT_EQ(2, *list.next());
    EXPECT_EQ(2, *list.current());

    list.remove(list.head()->next->next);  // 3: the cursor stays on 2
    EXPECT_EQ(2, *list.current());
    EXPECT_EQ(4, *list.next());
    list.remove(list.head()->next->next);  // 4, the tail, under the cursor
    EXPECT_EQ(nullptr, list.current());
    ASSERT_TRUE(list.append(5));           // the tail moved back correctly
    EXPECT_EQ((std::vector<int>{1, 2, 5}), walk(list));
    list.remove(list.head());              // the head
    EXPECT_EQ((std::vector<int>{2, 5}), walk(list));
    EXPECT_EQ(2u, list.size());
    // Puts the cursor back on 2, so the next steps give 5 and then the end.
    list.first();
    EXPECT_EQ(5, *list.next());
    EXPECT_EQ(nullptr, list.next());

    list.clear();
    EXPECT_EQ(nullptr, list.head());
    EXPECT_EQ(0u, list.size());
    ASSERT_TRUE(list.append(9));
    EXPECT_EQ((std::vector<int>{9}), walk(list));
}

TEST(CursorList, LongListFreesWithoutRecursion)
{
    cursor_list<int> list;
    // A destructor calling itself once per node could exhaust the stack at this length; the list
    // is freed as the test returns.
    for (int i = 0; i < 1000000; i++)
        ASSERT_TRUE(list.append(i));
    EXPECT_EQ(1000000u, list.size());
}

}  // namespace
}  // namespace ril
