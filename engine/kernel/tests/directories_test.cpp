/*
 * Pins down how the kernel's directory tree answers path lookups and how it makes, removes and
 * renames directories, by exact return code as well as by result. Paths are resolved against a
 * root handle: host() stands at the root in these tests, while sys() is the current directory that
 * change_to moves. Data flows from a handle, through the list head it points at, along the "." and
 * ".." links to other lists. A refused call is expected to leave the tree as it was, so later
 * steps in a test build on the earlier ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

class Directories : public KernelHost {
protected:
    // The ASSERT returns from this helper alone, so the calling test runs on after a failure; the
    // streamed path tells which call it was.
    void field(const char *path, int count = 3)
    {
        ASSERT_EQ(0, insert_zeroed_field(host(), nullptr, path, TYPE_INT, count)) << path;
    }
    // Drops the return code, so a miss shows as null whatever its reason. Tests that care about
    // the reason call find_entry themselves.
    name_entry *find(root_handle root, const char *path)
    {
        name_entry *e = nullptr;
        find_entry(root, path, &e);
        return e;
    }
    // Makes the "/sys" current directory the given one, as cd does.
    void change_to(const char *path)
    {
        name_entry *list = nullptr;
        // On failure this returns before the cell is written, leaving the current directory
        // unchanged. Relative paths start at host(), not at the directory that was current before.
        ASSERT_EQ(0, resolve_directory(host(), path, &list));
        *sys() = list;
    }
    std::string pwd(root_handle root)
    {
        std::string out;
        // EXPECT, because gtest's ASSERT macros can't be used in a function that returns a value.
        EXPECT_EQ(0, print_working_directory(*root, out));
        return out;
    }
};

TEST_F(Directories, RootSysAndMacrosAreMadeAsTheHostExpects)
{
    name_entry *root = root_entry();
    EXPECT_STREQ(".", root->name);
    EXPECT_EQ(TYPE_DIR, root->type);
    EXPECT_EQ(USAGE_DIR_LINK, root->usage);
    EXPECT_EQ(1, root->count);
    // The root's "." holds itself, so following data from this link yields a list head even at the
    // top of the tree.
    EXPECT_EQ(root, root->data);

    name_entry *sys = find(host(), "/sys");
    ASSERT_NE(nullptr, sys);
    EXPECT_EQ(TYPE_STRUCT, sys->type);
    EXPECT_EQ(USAGE_SYS, sys->usage);
    // A struct entry without a delete function is refused by the ordinary removal with -121, which
    // keeps "/sys" in place.
    EXPECT_EQ(nullptr, sys->delete_fn);
    EXPECT_EQ(root, static_cast<sys_record *>(sys->data)->current);

    name_entry *macros = find(host(), "/macros");
    ASSERT_NE(nullptr, macros);
    EXPECT_EQ(USAGE_DIR, macros->usage);
    EXPECT_EQ(sys, root->next);
    EXPECT_EQ(macros, sys->next);

    name_entry *top = nullptr;
    // A directory's data is the head of its own list; from there find_root has to climb through
    // the parent link.
    EXPECT_EQ(0, find_root(static_cast<name_entry *>(macros->data), &top));
    EXPECT_EQ(root, top);
}

TEST_F(Directories, LookupRules)
{
    ASSERT_EQ(0, make_directory(host(), "a"));
    ASSERT_EQ(0, make_directory(host(), "a/b"));
    field("x");
    // Neither frame exists yet: one call makes f and, inside it, g. The two fields below depend on
    // both.
    ASSERT_EQ(0, create_frame_path(host(), "f.g", USAGE_VDATA));
    field("f.m");
    field("f.g.m");
    name_entry *a = find(host(), "a");
    name_entry *a_list = static_cast<name_entry *>(a->data);

    // A non-null start value proves that a failed lookup clears the result instead of leaving it
    // alone.
    name_entry *e = reinterpret_cast<name_entry *>(1);
    EXPECT_EQ(-131, find_entry(host(), "/", &e));
    EXPECT_EQ(nullptr, e);
    EXPECT_EQ(root_entry(), find(host(), "."));
    EXPECT_EQ(root_entry(), find(host(), "/."));
    // The directory part is resolved first, so a bad "nodir" gives -132, whereas a missing last
    // name gives -104.
    EXPECT_EQ(-132, find_entry(host(), "nodir/b", &e));
    EXPECT_EQ(-132, find_entry(host(), "x/b", &e));  // a field is no directory
    EXPECT_EQ(-104, find_entry(host(), "x.y", &e));  // nor a frame
    EXPECT_EQ(-104, find_entry(host(), "nothing", &e));
    EXPECT_EQ(nullptr, e);
    EXPECT_EQ(-104, find_entry(host(), "f.g.nothing", &e));
    EXPECT_EQ(-104, find_entry(host(), "f.m.z", &e));  // a field inside is no frame

    name_entry *fm = find(host(), "f.m");
    ASSERT_NE(nullptr, fm);
    EXPECT_STREQ("m", fm->name);
    name_entry *fgm = find(host(), "f.g.m");
    ASSERT_NE(nullptr, fgm);
    EXPECT_NE(fm, fgm);
    EXPECT_EQ(find(host(), "a/b"), find(host(), "a/./b"));
    // Both a "." step and the empty step between two slashes are skipped.
    EXPECT_EQ(find(host(), "a/b"), find(host(), "./a//b"));

    change_to("/a");
    // The two links come first in a directory's list: "." is the head itself and ".." the entry
    // right after it.
    EXPECT_EQ(a_list, find(sys(), "."));
    EXPECT_EQ(a_list->next, find(sys(), ".."));
    // ".." alone gives the link entry inside a, but "../." follows it and gives the root's own
    // entry.
    EXPECT_EQ(root_entry(), find(sys(), "../."));
    EXPECT_EQ(root_entry(), find(sys(), "/."));
    EXPECT_EQ(fgm, find(sys(), "../f.g.m"));
    EXPECT_EQ(find(host(), "a/b"), find(sys(), "b"));
}

TEST_F(Directories, WorkingDirectoryText)
{
    ASSERT_EQ(0, make_directory(host(), "a"));
    ASSERT_EQ(0, make_directory(host(), "/a/b"));
    EXPECT_EQ("/", pwd(host()));
    change_to("a/b");
    EXPECT_EQ("/a/b", pwd(sys()));
    change_to("/a");
    EXPECT_EQ("/a", pwd(sys()));
}

TEST_F(Directories, MakeDirectoryCodes)
{
    EXPECT_EQ(0, make_directory(host(), "d"));
    EXPECT_EQ(-100, make_directory(host(), "d"));
    // "." is an existing entry, so it fails as a duplicate, not as a bad name.
    EXPECT_EQ(-100, make_directory(host(), "."));
    // The last name is what follows the final slash, which is empty here.
    EXPECT_EQ(-131, make_directory(host(), "e/"));
    EXPECT_EQ(-132, make_directory(host(), "none/e"));
    // The root has no "..": a directory of that name would be taken for the link.
    EXPECT_EQ(-131, make_directory(host(), ".."));
    std::string deep(300, 'a');
    EXPECT_EQ(-135, make_directory(host(), deep.c_str()));
}

TEST_F(Directories, RemoveDirectory)
{
    ASSERT_EQ(0, make_directory(host(), "a"));
    ASSERT_EQ(0, make_directory(host(), "full"));
    field("full/x");
    ASSERT_EQ(0, make_directory(host(), "hidden"));
    // A child whose name merely starts with a dot: an emptiness check must compare with the exact
    // link names, or "hidden" would pass as empty.
    ASSERT_EQ(0, make_directory(host(), "hidden/.x"));
    field("y");

    EXPECT_EQ(-134, remove_directory(host(), "full"));
    EXPECT_EQ(-134, remove_directory(host(), "hidden"));  // ".x" is no link
    EXPECT_NE(nullptr, find(host(), "hidden/.x"));
    EXPECT_EQ(-132, remove_directory(host(), "y"));
    EXPECT_EQ(-104, remove_directory(host(), "nothing"));
    EXPECT_EQ(-125, remove_directory(host(), "."));
    EXPECT_EQ(0, remove_directory(host(), "a"));
    EXPECT_EQ(nullptr, find(host(), "a"));
    EXPECT_EQ(0, remove_directory(host(), "hidden/.x"));
    EXPECT_EQ(0, remove_directory(host(), "hidden"));
}

TEST_F(Directories, CurrentDirectoryAndItsAncestorsStay)
{
    ASSERT_EQ(0, make_directory(host(), "a"));
    ASSERT_EQ(0, make_directory(host(), "a/b"));
    ASSERT_EQ(0, make_directory(host(), "a/b/c"));
    change_to("/a/b");
    // The host handle is at the root, so it is the current directory recorded in "/sys" that
    // blocks this.
    EXPECT_EQ(-125, remove_directory(host(), "/a/b"));  // current in "/sys"
    EXPECT_EQ(-125, remove_directory(sys(), "/a/b"));   // the handle's own
    EXPECT_EQ(-125, remove_path(host(), "a"));          // an ancestor, removed with contents
    // From /a/b this names a, the same ancestor as above, reached through its link.
    EXPECT_EQ(-125, remove_path(sys(), ".."));
    EXPECT_EQ(0, remove_path(sys(), "c"));
    EXPECT_EQ(nullptr, find(host(), "a/b/c"));
    EXPECT_EQ("/a/b", pwd(sys()));
}

TEST_F(Directories, RenameInPlace)
{
    ASSERT_EQ(0, make_directory(host(), "dir"));
    ASSERT_EQ(0, make_directory(host(), "dir2"));
    field("dir/x");
    field("dir/y");
    field("z");

    EXPECT_EQ(-100, rename_entry(host(), "dir/x", "y"));  // y exists beside x
    // Just the last name of the target counts: "dir2/w" renames x to w inside dir and moves
    // nothing.
    EXPECT_EQ(0, rename_entry(host(), "dir/x", "dir2/w"));
    EXPECT_NE(nullptr, find(host(), "dir/w"));
    EXPECT_EQ(nullptr, find(host(), "dir2/w"));
    // A missing source gives -105 here, not the -104 of a lookup.
    EXPECT_EQ(-105, rename_entry(host(), "dir/x", "v"));
    EXPECT_EQ(-131, rename_entry(host(), "z", "v/"));
    // A dot separates names as a slash does, so "v." ends in an empty name.
    EXPECT_EQ(-131, rename_entry(host(), "z", "v."));
    std::string name(300, 'n');
    EXPECT_EQ(-135, rename_entry(host(), "z", name.c_str()));
}

TEST_F(Directories, RenamedNameMustBeFreeInListAndFrames)
{
    ASSERT_EQ(0, create_data_frame(host(), "x"));
    field("x.y");
    field("y");
    field("z");
    // "x.y" renames z to y, which the directory already holds.
    EXPECT_EQ(-100, rename_entry(host(), "z", "x.y"));
    ASSERT_EQ(0, link_member(host(), "x", "z"));
    field("w");
    ASSERT_EQ(0, link_member(host(), "x", "w"));
    EXPECT_EQ(-100, rename_entry(host(), "x.w", "y"));  // y is a member of x
    EXPECT_EQ(0, rename_entry(host(), "x.w", "v"));
    // The entry is one object both listed and held by x, so renaming it through the frame shows in
    // the directory too.
    name_entry *v = find(host(), "x.v");
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(v, find(host(), "v"));
    EXPECT_EQ(0, rename_entry(host(), "x.y", "x.u"));
    EXPECT_STREQ("u", find(host(), "x.u")->name);
}

TEST_F(Directories, SystemEntriesAndLinksKeepTheirNames)
{
    ASSERT_EQ(0, make_directory(host(), "a"));
    ASSERT_EQ(0, make_directory(host(), "a/macros"));
    EXPECT_EQ(-125, rename_entry(host(), "/sys", "s"));
    EXPECT_EQ(-125, rename_entry(host(), "/macros", "m"));
    EXPECT_EQ(-125, rename_entry(host(), ".", "r"));
    EXPECT_EQ(-125, rename_entry(host(), "a/..", "r"));
    EXPECT_EQ(0, rename_entry(host(), "a/macros", "m"));  // only the root's is special
    EXPECT_NE(nullptr, find_sys_record(root_entry()));
}

TEST_F(Directories, SysEntryCanBeDeletedAndMadeAgain)
{
    // This call succeeds where the ordinary removal of "/sys" is refused.
    EXPECT_EQ(0, delete_sys_entry(host()));
    EXPECT_EQ(nullptr, find(host(), "/sys"));
    EXPECT_EQ(-104, delete_sys_entry(host()));
    EXPECT_EQ(0, init_sys_entry(host()));  // "/macros" is still there
    EXPECT_EQ(-100, init_sys_entry(host()));
    EXPECT_NE(nullptr, find_sys_record(root_entry()));
}

TEST_F(Directories, CheckNameFree)
{
    field("x");
    EXPECT_EQ(-100, check_name_free(host(), "x"));
    EXPECT_EQ(0, check_name_free(host(), "y"));
    // An unresolvable directory also counts as free, so 0 doesn't promise that an insert will
    // work: insert_entry still answers -132 for such a path.
    EXPECT_EQ(0, check_name_free(host(), "nodir/y"));
}

}  // namespace
}  // namespace ril
