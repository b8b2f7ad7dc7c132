/*
 * Follows entries from insertion to deletion: fields and structs, their links into frames, and
 * removal by entry, by member, by path or with the whole tree. The common thread is ownership. An
 * entry lives on while a directory lists it or a frame holds it, with ref_count and referrers
 * recording the frames, and it is freed when the last holder lets go. Data for insert_entry comes
 * from command_scratch and passes to the tree when the insert succeeds. What a test leaves behind
 * is freed by TearDown, so a leak or double free can surface there instead of in an EXPECT.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

class Entries : public KernelHost {
protected:
    // A failed ASSERT ends this helper but not the test that called it; the path in the message
    // identifies the call.
    void field(const char *path, int count = 3)
    {
        ASSERT_EQ(0, insert_zeroed_field(host(), nullptr, path, TYPE_INT, count)) << path;
    }
    void frame(const char *path) { ASSERT_EQ(0, create_frame_path(host(), path, USAGE_VDATA)); }
    // A frame's data is an array of count entry pointers. A missing frame gives an empty result,
    // as an empty frame does, so comparing with a non-empty list catches both.
    std::vector<std::string> member_names(const char *path)
    {
        std::vector<std::string> names;
        name_entry *f = find(path);
        for (int i = 0; f && i < f->count; i++)
            names.emplace_back(static_cast<name_entry **>(f->data)[i]->name);
        return names;
    }
    // Follows next only, so it must be given the head of the list to see the whole of it.
    std::vector<std::string> list_names(name_entry *head)
    {
        std::vector<std::string> names;
        for (name_entry *e = head; e; e = e->next)
            names.emplace_back(e->name);
        return names;
    }
};

using names = std::vector<std::string>;

TEST_F(Entries, MemberMadeThroughFramePathLivesOnlyInItsFrame)
{
    frame("a");
    field("a.b");
    name_entry *a = find("a");
    name_entry *b = find("a.b");
    ASSERT_NE(nullptr, b);
    EXPECT_STREQ("b", b->name);
    // Null neighbours show that the entry is in no directory list; the frame's reference is all
    // that keeps it alive.
    EXPECT_EQ(nullptr, b->prev);
    EXPECT_EQ(nullptr, b->next);
    EXPECT_EQ(1, b->ref_count);
    // The back pointer lets a deletion find the frames that hold an entry and unlink it from them.
    EXPECT_EQ(a, b->referrers[0]);
    EXPECT_EQ(names({".", "sys", "macros", "a"}), list_names(root_entry()));
    EXPECT_EQ(-100, insert_zeroed_field(host(), nullptr, "a.b", TYPE_INT, 3));
    EXPECT_EQ(0, remove_entry(host(), "a"));  // b goes with it (the leak check would tell)
    EXPECT_EQ(nullptr, find("a.b"));
}

TEST_F(Entries, InsertCodes)
{
    field("x");
    // One block serves all the calls below, which works only because a failed insert leaves it
    // with the caller.
    int *data = static_cast<int *>(scratch_alloc(&command_scratch, nullptr, 4));
    EXPECT_EQ(-100, insert_entry(host(), "x", TYPE_INT, USAGE_FIELD, 1, data));
    // x exists but is no frame, hence -109; a frame that doesn't exist gives -104 instead.
    EXPECT_EQ(-109, insert_entry(host(), "x.y", TYPE_INT, USAGE_FIELD, 1, data));
    EXPECT_EQ(-104, insert_entry(host(), "nof.y", TYPE_INT, USAGE_FIELD, 1, data));
    EXPECT_EQ(-132, insert_entry(host(), "nodir/y", TYPE_INT, USAGE_FIELD, 1, data));
    EXPECT_EQ(-131, insert_entry(host(), "y/", TYPE_INT, USAGE_FIELD, 1, data));
    EXPECT_EQ(-131, insert_entry(host(), "", TYPE_INT, USAGE_FIELD, 1, data));
    EXPECT_EQ(-131, insert_entry(host(), "..", TYPE_INT, USAGE_FIELD, 1, data));
    EXPECT_EQ(1u, scratch_count(&command_scratch));  // failures leave the data listed
    name_entry *made = nullptr;
    EXPECT_EQ(0, insert_entry(host(), "y", TYPE_INT, USAGE_FIELD, 1, data, &made));
    EXPECT_EQ(find("y"), made);
    // The block has left the scratch list and belongs to the entry, so the end of a command won't
    // free it.
    EXPECT_EQ(0u, scratch_count(&command_scratch));
}

TEST_F(Entries, HandedOverStringVectorKeepsItsStrings)
{
    char **strings = static_cast<char **>(scratch_alloc(&command_scratch, nullptr, 3 * sizeof(char *)));
    // Clears every slot first, because slot 1 stays unset and has to be a real null when the
    // vector is handed over.
    for (int i = 0; i < 3; i++)
        strings[i] = nullptr;
    strings[0] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, 4));
    strcpy(strings[0], "abc");
    strings[2] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, 4));
    strcpy(strings[2], "xyz");
    // An unrelated block that stays on the scratch list, so that the cleanup below has something
    // to free while the strings must survive it.
    void *leftover = scratch_alloc(&command_scratch, nullptr, 100);
    ASSERT_NE(nullptr, leftover);
    // With TYPE_STRING the count matters for the hand-over: the vector and the strings in slots 0
    // and 2 leave the scratch list together, and the null slot is passed over.
    ASSERT_EQ(0, insert_entry(host(), "s", TYPE_STRING, USAGE_FIELD, 3, strings));
    scratch_free_all(&command_scratch, nullptr);  // the end of the command
    char **kept = static_cast<char **>(find("s")->data);
    EXPECT_STREQ("abc", kept[0]);
    EXPECT_EQ(nullptr, kept[1]);
    EXPECT_STREQ("xyz", kept[2]);
}

TEST_F(Entries, StructEntries)
{
    // Static, so that the lambda can use it without a capture and still convert to a plain
    // function pointer. It is reset below because a repeated run in the same process would keep
    // the old count.
    static int deleted;
    deleted = 0;
    auto counting_delete = [](void *record) -> int { free(record); deleted++; return 0; };
    auto refusing_delete = [](void *) -> int { return -7; };
    ASSERT_EQ(0, insert_struct(host(), "s", 150, malloc(8), counting_delete));
    name_entry *s = find("s");
    EXPECT_EQ(TYPE_STRUCT, s->type);
    EXPECT_EQ(1, s->count);
    EXPECT_EQ(0, remove_entry(host(), "s"));
    EXPECT_EQ(1, deleted);

    // Not heap memory, so nothing may free it; the refusing delete function never touches it.
    static char record[8];
    ASSERT_EQ(0, insert_struct(host(), "r", 150, record, refusing_delete));
    // The delete function's own code is passed through to the caller unchanged.
    EXPECT_EQ(-7, remove_entry(host(), "r"));
    EXPECT_NE(nullptr, find("r"));  // a refusing delete function stops the deletion
    find("r")->delete_fn = nullptr;
    EXPECT_EQ(-121, remove_entry(host(), "r"));
    // A type the deletion doesn't know is refused with -119, and the entry stays.
    find("r")->type = 9;
    EXPECT_EQ(-119, remove_entry(host(), "r"));
    find("r")->type = TYPE_INT;  // freed as a vector: give it one
    // Replaces the static record with a heap block of one int, matching the count of 1, so that
    // TearDown can free the entry.
    find("r")->data = malloc(4);
}

TEST_F(Entries, LinkAndUnlinkKeepOrder)
{
    frame("f");
    for (const char *n : {"a", "b", "c", "d"})
        field(n);
    for (const char *n : {"a", "b", "c", "d"})
        ASSERT_EQ(0, link_member(host(), "f", n));
    EXPECT_EQ(names({"a", "b", "c", "d"}), member_names("f"));
    name_entry *f = find("f");
    name_entry *b = find("b");
    // Takes out a middle member: the ones behind it must close up in order, turning a, b, c, d
    // into a, c, d.
    EXPECT_EQ(0, unlink_entries(f, b));
    EXPECT_EQ(names({"a", "c", "d"}), member_names("f"));
    EXPECT_EQ(0, b->ref_count);
    EXPECT_EQ(nullptr, b->referrers);
    // The link is already gone, so a second unlink reports -111 rather than disturbing the other
    // members.
    EXPECT_EQ(-111, unlink_entries(f, b));
    for (const char *n : {"a", "c", "d"})
        ASSERT_EQ(0, unlink_entries(f, find(n)));
    EXPECT_EQ(0, f->count);
    // The pointer array goes with the last member, so an empty frame has null data, as a fresh one
    // can be expected to be read by count.
    EXPECT_EQ(nullptr, f->data);
}

TEST_F(Entries, LinkIntoFrameChecksInOrder)
{
    ASSERT_EQ(0, create_data_frame(host(), "d"));
    field("d.a");
    field("x");
    ASSERT_EQ(0, insert_class(host(), nullptr, "c", 0, nullptr));
    ASSERT_EQ(0, make_directory(host(), "dir"));
    // The cases follow the order of the checks: the frame (-105), the entry (-106), its kind and
    // the filters (-118), then a clash with a member (-114). A filter of 0 sets no condition, yet
    // a directory is still refused. For example, "d.a" with usage filter 101 matches a's usage,
    // passes the filters and fails only as a duplicate.
    struct link_case {
        const char *frame;
        int type_filter, usage_filter;
        const char *entry;
        int code;
    } cases[] = {
        {"nof", 0, 0, "x", -105},      {"x", 0, 0, "x", -105},
        {"d", 0, 0, "none", -106},     {"d", 0, 0, "dir", -118},
        {"d", 0, 0, ".", -118},        {"d", 0, 201, "x", -118},
        {"d", 0, 0, "d.a", -114},      {"d", 0, 101, "d.a", -114},
        {"d", TYPE_FLOAT, 0, "x", -118},  // the member a is no float
        {"d", 0, 201, "c", -118},      // a has usage 101
    };
    for (const link_case &c : cases)
        EXPECT_EQ(c.code, link_into_frame(host(), c.frame, c.type_filter, c.usage_filter, c.entry))
            << c.frame << " " << c.entry;
    ASSERT_EQ(0, create_data_frame(host(), "e"));
    // A different entry from the listed x, sharing just its name; the clash is decided by name,
    // not by identity.
    field("e.x");
    EXPECT_EQ(-114, link_member(host(), "e", "x"));  // same name
    EXPECT_EQ(0, link_into_frame(host(), "d", TYPE_INT, USAGE_FIELD, "x"));
    EXPECT_EQ(-114, link_member(host(), "d", "x"));  // already a member
}

TEST_F(Entries, EntryHeldByTwoFrames)
{
    frame("f");
    frame("g");
    field("x");
    ASSERT_EQ(0, link_member(host(), "f", "x"));
    ASSERT_EQ(0, link_member(host(), "g", "x"));
    name_entry *x = find("x");
    EXPECT_EQ(2, x->ref_count);
    // Deleting a frame releases its members. x is still listed and held by g, so its count merely
    // drops from 2 to 1.
    EXPECT_EQ(0, remove_entry(host(), "f"));
    EXPECT_EQ(x, find("g.x"));
    EXPECT_EQ(1, x->ref_count);

    // Removed forced while a frame holds it: it leaves the list, lives on in g.
    EXPECT_EQ(0, remove_entry(host(), "x"));
    EXPECT_EQ(nullptr, find("x"));
    EXPECT_EQ(x, find("g.x"));
    EXPECT_EQ(nullptr, x->prev);

    frame("h");
    field("y");
    ASSERT_EQ(0, link_member(host(), "g", "y"));
    ASSERT_EQ(0, link_member(host(), "h", "y"));
    // Unlike remove_entry above, this unlinks y from g and h first, so no holder remains and y is
    // really freed. The frames themselves stay, h with no members.
    EXPECT_EQ(0, remove_entry_with_references(host(), "y"));
    EXPECT_EQ(nullptr, find("y"));
    EXPECT_EQ(names({"x"}), member_names("g"));
    EXPECT_EQ(0, find("h")->count);
}

TEST_F(Entries, DeleteNotForcedKeepsListedEntries)
{
    field("x");
    name_entry *x = find("x");
    // Returns 0 although x is kept, so success here doesn't mean that the entry is gone.
    EXPECT_EQ(0, delete_entry(x, 0));
    EXPECT_EQ(x, find("x"));
    // Even when forced, delete_entry refuses a directory; those go through the directory and path
    // removals.
    EXPECT_EQ(-119, delete_entry(find("macros"), 1));
}

TEST_F(Entries, RemoveFrameMember)
{
    frame("f");
    frame("g");
    field("f.only");
    field("shared");
    ASSERT_EQ(0, link_member(host(), "f", "shared"));
    // "only" is now held by f and g but listed in no directory, so it must live until both have
    // let go.
    ASSERT_EQ(0, link_member(host(), "g", "f.only"));
    field("x");
    EXPECT_EQ(-106, remove_frame_member(host(), "nof", "a"));
    EXPECT_EQ(-109, remove_frame_member(host(), "x", "a"));
    EXPECT_EQ(-106, remove_frame_member(host(), "f", "none"));
    EXPECT_EQ(0, remove_frame_member(host(), "f", "shared"));
    EXPECT_NE(nullptr, find("shared"));  // still listed
    EXPECT_EQ(0, remove_frame_member(host(), "f", "f.only"));
    EXPECT_NE(nullptr, find("g.only"));  // still held by g
    // g was the last holder, so dropping the member deletes the entry itself.
    EXPECT_EQ(0, remove_frame_member(host(), "g", "only"));
    EXPECT_EQ(nullptr, find("g.only"));
}

TEST_F(Entries, FramesHoldingEachOtherAreDeletedOnce)
{
    frame("f");
    frame("f.g");
    // A cycle: linking refuses it (a frame never holds itself), so it is made
    // below the check, as a fault elsewhere might leave one.
    EXPECT_EQ(ERR_ALREADY_IN_FRAME, link_member(host(), "f.g", "f"));
    // Works on the entries directly and skips the check that refused the link above, leaving f in
    // g and g in f.
    ASSERT_EQ(0, link_entries(find("f.g"), find("f")));
    // Going down from f to g leads back to f, so the deletion must recognise an entry it is
    // already deleting or free it twice.
    ASSERT_EQ(0, remove_entry_with_references(host(), "f"));
    EXPECT_EQ(nullptr, find("f"));
}

TEST_F(Entries, ClearKeepsSystemEntriesMacrosAndLinks)
{
    ASSERT_EQ(0, insert_zeroed_field(host(), nullptr, "/macros/m1", TYPE_STRING, 2));
    ASSERT_EQ(0, make_directory(host(), "d"));
    ASSERT_EQ(0, make_directory(host(), "d/e"));
    field("d/e/x");
    frame("f");
    field("f.a");
    field("y");
    frame("g");
    // g, in the root, holds an entry listed two directories down, so the clear has to cope with
    // references that cross directories.
    ASSERT_EQ(0, link_member(host(), "g", "d/e/x"));

    EXPECT_EQ(0, remove_path(host(), "*"));
    EXPECT_EQ(names({".", "sys", "macros"}), list_names(root_entry()));
    EXPECT_NE(nullptr, find("/macros/m1"));
    EXPECT_NE(nullptr, find_sys_record(root_entry()));
    // A null path is accepted too, and spares the macros in the same way.
    EXPECT_EQ(0, remove_path(host(), nullptr));
    EXPECT_NE(nullptr, find("/macros/m1"));
}

TEST_F(Entries, ClearInsideMacrosKeepsTheMacros)
{
    ASSERT_EQ(0, insert_zeroed_field(host(), nullptr, "/macros/m1", TYPE_STRING, 1));
    name_entry *macros_list = nullptr;
    ASSERT_EQ(0, resolve_directory(host(), "/macros", &macros_list));
    *sys() = macros_list;
    // The handle stands in /macros itself, so sparing the "/macros" entry at the root would not be
    // enough: its contents must survive a clear from inside.
    EXPECT_EQ(0, remove_path(sys(), "*"));
    EXPECT_NE(nullptr, find("/macros/m1"));
    EXPECT_EQ(0, remove_path(sys(), "m1"));  // one by name goes
    EXPECT_EQ(nullptr, find("/macros/m1"));
}

TEST_F(Entries, RemovePathRefusesSystemEntries)
{
    ASSERT_EQ(0, make_directory(host(), "d"));
    field("d/x");
    EXPECT_EQ(-125, remove_path(host(), "."));
    // Names the ".." link inside d, which is refused as a system entry even though d itself can be
    // removed.
    EXPECT_EQ(-125, remove_path(host(), "d/.."));
    EXPECT_EQ(-125, remove_path(host(), "/sys"));
    EXPECT_EQ(-104, remove_path(host(), "nothing"));
    // remove_directory would answer -134 for this non-empty directory; remove_path takes the
    // contents along.
    EXPECT_EQ(0, remove_path(host(), "d"));  // with its contents
    EXPECT_EQ(nullptr, find("d"));
}

// "/sys" stays whatever removes it, also while a frame links it: without
// it no later line would run. The detail line says so.
TEST_F(Entries, SysStaysWhenAFrameLinksIt)
{
    const struct {
        const char *line;
        const char *report;
    } cases[] = {
        {"rm /sys", " Returned error -121: Unable to delete structure (no delete function specified)"},
        {"rm -ref /sys", " Returned error -121: Unable to delete structure (no delete function specified)"},
        {"rm -r /sys", " Returned error -125: Deletion of item is not allowed"},
    };
    // The unlinked round has to come first, since the frame made for the second round stays.
    for (bool linked : {false, true}) {
        if (linked) {
            ASSERT_EQ(0, run("select x -n /sys").result);
        }
        for (const auto &c : cases) {
            const line_run r = run(c.line);
            // The line returns the general ERR_REPORTED; the specific code, such as -121, is found
            // in the printed text.
            EXPECT_EQ(ERR_REPORTED, r.result) << c.line;
            ASSERT_EQ(3u, r.printed.size()) << c.line;
            EXPECT_EQ(c.report, r.printed[1]) << c.line;
            EXPECT_EQ("  /sys is kept: the engine's current folder and its state live there", r.printed[2]) << c.line;
            EXPECT_NE(nullptr, find("/sys")) << c.line;
            // Running another line proves that the engine still works after the refusal, not just
            // that the entry can be found.
            EXPECT_EQ(std::vector<std::string>({"RIL> echo still", "still"}), run("echo still").printed) << c.line;
        }
    }
}

TEST_F(Entries, ClearKeepsTheWayToTheCurrentDirectory)
{
    ASSERT_EQ(0, make_directory(host(), "a"));
    ASSERT_EQ(0, make_directory(host(), "a/b"));
    field("a/b/x");
    field("a/y");
    name_entry *b_list = nullptr;
    ASSERT_EQ(0, resolve_directory(host(), "a/b", &b_list));
    *sys() = b_list;
    EXPECT_EQ(0, remove_path(host(), "*"));  // from the host's cell at the root
    // The same list head as before: the directory was emptied in place, so the stored pointer
    // remains valid. Its parent a has to stay as well, though a's field y goes.
    EXPECT_EQ(b_list, *sys());
    EXPECT_NE(nullptr, find("a/b"));
    EXPECT_EQ(nullptr, find("a/b/x"));
    EXPECT_EQ(nullptr, find("a/y"));
}

TEST_F(Entries, DeleteRootFreesEverything)
{
    // Everything below is freed by TearDown's delete_root; the leak check
    // covers macros, "/sys", frames, shared members and nested directories.
    ASSERT_EQ(0, insert_zeroed_field(host(), nullptr, "/macros/m", TYPE_STRING, 2));
    ASSERT_EQ(0, make_directory(host(), "d"));
    frame("d/f");
    field("d/f.a");
    field("x");
    ASSERT_EQ(0, link_member(host(), "d/f", "x"));
    frame("g");
    // This member is held by two frames in different directories, so whichever frame goes first
    // must leave it for the other.
    ASSERT_EQ(0, link_member(host(), "g", "d/f.a"));
}

}  // namespace
}  // namespace ril
