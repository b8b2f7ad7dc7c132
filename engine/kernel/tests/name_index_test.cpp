// Large directories and frames are looked up through a name index; these
// tests check that lookups still answer exactly what a walk in creation
// order would, through every kind of change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/name_index.h"
#include "kernel/namespace/namespace.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

// Gives the tests a plain reference to compare with: walk and walk_members read the entries one by
// one without any index, and find must return the very same entry pointer, or null where they find
// none.
class NameIndex : public KernelHost {
protected:
    // A failed ASSERT here ends only this helper, not the calling test; the path in the message
    // tells which field it was.
    void field(const std::string &path)
    {
        ASSERT_EQ(0, insert_zeroed_field(host(), nullptr, path.c_str(), TYPE_INT, 1)) << path;
    }
    // Returns the first match in list order, which is the answer the index has to give when names
    // repeat.
    static name_entry *walk(name_entry *head, const char *name)
    {
        for (name_entry *e = head; e; e = e->next)
            if (strcmp(e->name, name) == 0)
                return e;
        return nullptr;
    }
    // A frame's data is an array of count entry pointers. Both are read again on each call, so
    // changes made to the frame in between are seen.
    static name_entry *walk_members(name_entry *frame, const char *name)
    {
        for (int i = 0; i < frame->count; i++) {
            name_entry *m = static_cast<name_entry **>(frame->data)[i];
            if (strcmp(m->name, name) == 0)
                return m;
        }
        return nullptr;
    }
    std::vector<std::string> order(name_entry *head)
    {
        std::vector<std::string> names;
        for (name_entry *e = head; e; e = e->next)
            names.emplace_back(e->name);
        return names;
    }
};

TEST_F(NameIndex, BigDirectoryAnswersAsAWalk)
{
    ASSERT_EQ(0, make_directory(host(), "d"));
    name_entry *head = nullptr;
    ASSERT_EQ(0, resolve_directory(host(), "d", &head));
    // A new directory already holds these two entries, ahead of whatever is added.
    std::vector<std::string> expected = {".", ".."};
    for (int i = 0; i < 200; i++) {
        field("d/e" + std::to_string(i));
        expected.push_back("e" + std::to_string(i));
    }
    EXPECT_EQ(expected, order(head));
    // Takes out e0, e3 and so on up to e198, 67 entries spread over the whole list.
    for (int i = 0; i < 200; i += 3)
        ASSERT_EQ(0, remove_path(host(), ("d/e" + std::to_string(i)).c_str()));
    ASSERT_EQ(0, rename_entry(host(), "d/e1", "renamed"));
    // e4 is not a multiple of 3 and so still exists; the refused rename must leave e2 under its
    // old name.
    ASSERT_EQ(-100, rename_entry(host(), "d/e2", "e4"));
    field("d/e0");  // made again: now last
    EXPECT_EQ("e0", order(head).back());
    // Goes over removed names too: for e3 the walk gives null, and a stale index entry would show
    // up as a difference.
    for (int i = 0; i < 200; i++) {
        std::string name = "e" + std::to_string(i);
        EXPECT_EQ(walk(head, name.c_str()), find(("d/" + name).c_str())) << name;
    }
    EXPECT_EQ(nullptr, find("d/e1"));
    EXPECT_EQ(walk(head, "renamed"), find("d/renamed"));
    EXPECT_EQ(0, check_name_free(host(), "d/e3"));
    EXPECT_EQ(-100, check_name_free(host(), "d/e5"));
}

TEST_F(NameIndex, BigFrameKeepsMemberOrderAndFirstMatch)
{
    ASSERT_EQ(0, create_frame_path(host(), "f", USAGE_VDATA));
    for (int i = 0; i < 100; i++)
        field("f.m" + std::to_string(i));
    name_entry *f = find("f");
    ASSERT_EQ(100, f->count);
    EXPECT_EQ(walk_members(f, "m99"), find("f.m99"));

    // A second entry named m5, linked past the name check: the first one wins
    // until it leaves the frame.
    field("m5");
    name_entry *second = find("m5");
    name_entry *first = find("f.m5");
    // The second m5 was made outside the frame, because the frame already has a member of that
    // name.
    ASSERT_EQ(0, link_entries(f, second));
    EXPECT_EQ(first, find("f.m5"));
    // Removal by name takes the first match, so the linked entry becomes the one that lookups
    // find.
    ASSERT_EQ(0, remove_frame_member(host(), "f", "m5"));
    EXPECT_EQ(second, find("f.m5"));

    // Multiples of 7 miss both m1, renamed next, and the relinked m5.
    for (int i = 0; i < 100; i += 7)
        remove_frame_member(host(), "f", ("m" + std::to_string(i)).c_str());
    ASSERT_EQ(0, rename_entry(host(), "f.m1", "x"));
    for (int i = 0; i < 100; i++) {
        std::string name = "m" + std::to_string(i);
        EXPECT_EQ(walk_members(f, name.c_str()), find(("f." + name).c_str())) << name;
    }
    EXPECT_EQ(walk_members(f, "x"), find("f.x"));
    // Fetched only after all the changes, since adding or removing members may replace the array.
    name_entry **members = static_cast<name_entry **>(f->data);
    // name + 1 skips the letter, so m2 counts as 2; the renamed x has no digits and counts as 0,
    // which still sorts first. Stopping at count - 1 leaves out the last member, m5, whose number
    // would break the rising order.
    for (int i = 1; i < f->count - 1; i++)  // creation order, the relinked m5 last
        EXPECT_LT(atoi(members[i - 1]->name + 1), atoi(members[i]->name + 1)) << i;
}

TEST_F(NameIndex, FrameChangedOutsideTheKernelIsIndexedAgain)
{
    ASSERT_EQ(0, create_data_frame(host(), "f"));
    for (int i = 0; i < 40; i++)
        field("f.m" + std::to_string(i));
    name_entry *f = find("f");
    name_entry *m3 = find("f.m3");
    // A new member array with m3 dropped, as a module might build it.
    name_entry **old = static_cast<name_entry **>(f->data);
    // Room for the 40 members less m3. The old array is released with free, so its replacement
    // comes from malloc.
    name_entry **fresh = static_cast<name_entry **>(malloc(39 * sizeof(name_entry *)));
    for (int i = 0, j = 0; i < 40; i++)
        if (old[i] != m3)
            fresh[j++] = old[i];
    free(old);
    f->data = fresh;
    f->count = 39;
    // No kernel call announced the swap; the lookup has to notice the changed frame itself instead
    // of answering from the old index.
    EXPECT_EQ(nullptr, find("f.m3"));
    // Members after m3 moved down one place, so m39 is now at 38.
    EXPECT_EQ(fresh[38], find("f.m39"));
    // m3 left the frame without an unlink call, so its reference count and referrer list are
    // cleared by hand before it is deleted.
    m3->ref_count = 0;
    free(m3->referrers);
    m3->referrers = nullptr;
    delete_entry(m3, 0);
}

TEST_F(NameIndex, IndexesGoWithTheirDirectoriesAndFrames)
{
    // Indexes may exist before the test starts, so the counts are compared with this value and not
    // with zero.
    size_t before = name_index_count();
    ASSERT_EQ(0, make_directory(host(), "d"));
    ASSERT_EQ(0, create_frame_path(host(), "d/f", USAGE_VDATA));
    for (int i = 0; i < 50; i++) {
        field("d/e" + std::to_string(i));
        field("d/f.m" + std::to_string(i));
    }
    // One lookup in the frame and one in the directory, so that indexes are in use before the
    // count is taken.
    find("d/f.m49");
    find("d/e49");
    EXPECT_GT(name_index_count(), before);
    // Removing the directory takes the frame inside it along, and the indexes of both must go, or
    // the count stays above its starting value.
    ASSERT_EQ(0, remove_path(host(), "d"));
    EXPECT_EQ(before, name_index_count());
}

}  // namespace
}  // namespace ril
