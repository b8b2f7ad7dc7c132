// copy_data_frame and link_members_into_frame as other commands call them.
#include <gtest/gtest.h>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_commands.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

class FrameCopy : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        ASSERT_EQ(0, run("setdata -f d.i -vals 0=1 1=2; -len 2 -t int").result);
        ASSERT_EQ(0, run("setdata -f d.s -vals 0=a; -len 2 -t string").result);
    }
    name_entry *entry(const char *path)
    {
        name_entry *e = nullptr;
        return find_entry(sys(), path, &e) == 0 ? e : nullptr;
    }
};

TEST_F(FrameCopy, CopiesAreIndependentAndKeepNulls)
{
    ASSERT_EQ(0, copy_data_frame(sys(), "d", "c"));
    name_entry *i = entry("c.i"), *s = entry("c.s");
    ASSERT_TRUE(i && s);
    EXPECT_NE(entry("d.i"), i);
    EXPECT_EQ(USAGE_FIELD, i->usage);
    EXPECT_EQ(2, static_cast<int32_t *>(i->data)[1]);
    EXPECT_STREQ("a", static_cast<char **>(s->data)[0]);
    EXPECT_NE(static_cast<char **>(entry("d.s")->data)[0], static_cast<char **>(s->data)[0]);
    EXPECT_EQ(nullptr, static_cast<char **>(s->data)[1]);
    static_cast<int32_t *>(i->data)[1] = 9;
    EXPECT_EQ(2, static_cast<int32_t *>(entry("d.i")->data)[1]);
}

TEST_F(FrameCopy, CopyFailures)
{
    ASSERT_EQ(0, run("setdata -f e.x -vals 0=1; -len 1 -t int").result);
    EXPECT_EQ(-100, copy_data_frame(sys(), "d", "e"));
    EXPECT_EQ(nullptr, entry("e.i"));
    EXPECT_EQ(-104, copy_data_frame(sys(), "nosuch", "f"));
    EXPECT_EQ(-118, copy_data_frame(sys(), "d.i", "f"));
    EXPECT_EQ(nullptr, entry("f"));
    // A member that is no vector ends the copy; what was copied stays.
    ASSERT_EQ(0, create_frame_path(sys(), "inner", 0));
    ASSERT_EQ(0, link_member(sys(), "d", "inner"));
    EXPECT_EQ(-119, copy_data_frame(sys(), "d", "g"));
    EXPECT_NE(nullptr, entry("g.s"));
    EXPECT_EQ(nullptr, entry("g.inner"));
}

TEST_F(FrameCopy, LinksHoldTheSameEntries)
{
    ASSERT_EQ(0, link_members_into_frame(sys(), "t", "d", USAGE_DATA));
    EXPECT_EQ(entry("d.i"), entry("t.i"));
    EXPECT_EQ(entry("d.s"), entry("t.s"));
    EXPECT_EQ(USAGE_DATA, entry("t")->usage);
    // An existing target is used as it is.
    ASSERT_EQ(0, run("setdata -f x -vals 0=1; -len 2 -t int").result);
    EXPECT_EQ(0, link_members_into_frame(sys(), "t", "x", USAGE_FIELD));
    EXPECT_EQ(entry("x"), entry("t.x"));
    ASSERT_EQ(0, link_members_into_frame(sys(), "plain", "d", USAGE_ANY));
    EXPECT_EQ(entry("d"), entry("plain.d"));
    EXPECT_EQ(USAGE_ANY, entry("plain")->usage);
    EXPECT_EQ(-120, link_members_into_frame(sys(), "bad", "d", 150));
    EXPECT_EQ(nullptr, entry("bad"));
    EXPECT_EQ(-114, link_members_into_frame(sys(), "t", "d", USAGE_DATA));
    ASSERT_EQ(0, run("setdata -f y -vals 0=1; -len 3 -t int").result);
    EXPECT_EQ(-203, link_members_into_frame(sys(), "t", "y", USAGE_FIELD));
}

// A frame never holds itself, not even through the frames inside it:
// removing it would never free it.
TEST_F(FrameCopy, AFrameNeverHoldsItself)
{
    EXPECT_NE(0, run("select ff -n ff").result);
    EXPECT_EQ(nullptr, entry("ff"));
    ASSERT_EQ(0, create_frame_path(sys(), "ff", USAGE_ANY));
    EXPECT_EQ(-114, link_member(sys(), "ff", "ff"));

    ASSERT_EQ(0, run("select outer -n ff").result);
    ASSERT_EQ(0, run("select ff -n d").result);
    EXPECT_EQ(-114, link_member(sys(), "ff", "outer"));
    EXPECT_EQ(-114, link_member(sys(), "d", "outer"));
    // A frame beside it, or one it already holds elsewhere, still links.
    EXPECT_EQ(0, link_member(sys(), "outer", "d"));
    EXPECT_EQ(0, run("rm -r outer").result);
    if (entry("ff")) {
        EXPECT_EQ(0, run("rm -r ff").result);
    }
}

// A refused select leaves the name space as it was: a target it made is
// gone, frames above it too, and one that existed holds what it held.
TEST_F(FrameCopy, ARefusedSelectLeavesNothing)
{
    ASSERT_EQ(0, run("setdata -f y -vals 0=1; -len 3 -t int").result);
    ASSERT_EQ(0, run("select kept -f d.i").result);
    const struct {
        const char *line;
        int rc;
        const char *gone;     // made by the line and removed again
        const char *members;  // the target's members afterwards
    } cases[] = {
        {"select gg -n gg", -114, "gg", nullptr},
        {"select t -f d.i y", -203, "t", nullptr},
        {"select a.b -d d y", -118, "a", nullptr},
        {"select t -f d.s nosuch", -106, "t", nullptr},
        {"select kept -f d.s y", -203, nullptr, "i"},
        {"select kept -d d", -114, nullptr, "i"},
    };
    for (const auto &c : cases) {
        const line_run r = run(std::string("@") + c.line);
        ASSERT_FALSE(r.printed.empty()) << c.line;
        EXPECT_EQ(0u, r.printed[0].find(" Returned error " + std::to_string(c.rc))) << c.line << ": " << r.printed[0];
        if (c.gone) {
            EXPECT_EQ(nullptr, entry(c.gone)) << c.line;
        }
        if (c.members) {
            name_entry *kept = entry("kept");
            ASSERT_NE(nullptr, kept);
            ASSERT_EQ(1, kept->count) << c.line;
            EXPECT_STREQ(c.members, static_cast<name_entry **>(kept->data)[0]->name) << c.line;
        }
    }
    // The fields linked and unlinked again are whole and still in d.
    EXPECT_EQ(2, entry("d")->count);
    EXPECT_EQ(0, run("rm -r d").result);
    EXPECT_EQ(0, run("rm -r kept").result);
}

}  // namespace
}  // namespace ril
