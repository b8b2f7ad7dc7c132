/*
 * Drives the frame and field calls of the name space directly and checks return codes, the entries
 * left behind and who holds the memory. Most tests build entries through the fixture's helpers,
 * call one group of functions, then read results back through find(). Vectors start on the
 * command_scratch list and leave it when an entry takes them, so the list's count shows whether
 * ownership passed. That makes the order of steps matter: a refused vector stays counted for the
 * rest of its test. Refusals are checked by exact code, often followed by a look at what must not
 * have changed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/large_blocks.h"
#include "kernel/platform/text_copy.h"
#include "testing/kernel_host.h"
#include "testing/page_faults.h"

namespace ril {
namespace {

class Frames : public KernelHost {
protected:
    // The returned vector is on the command_scratch list until an entry takes it. The check is an
    // EXPECT because an ASSERT returns without a value, which a function returning a pointer
    // cannot do.
    void *ints(std::vector<int32_t> values)
    {
        void *v = nullptr;
        EXPECT_EQ(0, alloc_typed_vector(TYPE_INT, static_cast<int>(values.size()), &v));
        // An empty std::vector may give a null data pointer, which memcpy must not be handed even
        // for 0 bytes.
        if (!values.empty())
            memcpy(v, values.data(), values.size() * 4);
        return v;
    }
    // With a null frame, name is the whole path. The new vector passes to the entry on success; on
    // a refusal such as -203 it stays on the scratch list.
    int insert_ints(const char *frame, const char *name, std::vector<int32_t> values)
    {
        return insert_field(host(), frame, name, TYPE_INT, USAGE_FIELD,
                            static_cast<int>(values.size()), ints(values));
    }
    // Makes the field with all items null, then sets each text through set_string_item, so the
    // field holds its own copies and a null in texts stays null. An ASSERT failing here ends this
    // helper only, not the test that called it.
    void strings(const char *path, std::vector<const char *> texts)
    {
        ASSERT_EQ(0, insert_zeroed_field(host(), nullptr, path, TYPE_STRING,
                                         static_cast<int>(texts.size())));
        for (size_t i = 0; i < texts.size(); i++)
            ASSERT_EQ(0, set_string_item(host(), path, static_cast<int>(i), texts[i]));
    }
};

TEST_F(Frames, GetEntryData)
{
    ASSERT_EQ(0, insert_ints(nullptr, "x", {1, 2}));
    // Type and usage go both ways: on entry they say what the caller accepts, with 0 for anything,
    // and on return they hold what the entry is. They must therefore be set again before each
    // call, or the last answer becomes the next demand.
    int type = 0, usage = 0, count = -1;
    void *data = nullptr;
    EXPECT_EQ(0, get_entry_data(host(), "x", &type, &usage, &count, &data));
    EXPECT_EQ(TYPE_INT, type);
    EXPECT_EQ(USAGE_FIELD, usage);
    EXPECT_EQ(2, count);
    EXPECT_EQ(find("x")->data, data);

    type = TYPE_FLOAT;
    usage = 0;
    data = nullptr;
    EXPECT_EQ(-118, get_entry_data(host(), "x", &type, &usage, &count, &data));
    EXPECT_EQ(TYPE_INT, type);  // the outputs are set all the same
    EXPECT_EQ(find("x")->data, data);
    // Type accepts anything now, so the refusal can come only from the usage: x is a field, not a
    // class.
    type = 0;
    usage = USAGE_CLASS;
    EXPECT_EQ(-118, get_entry_data(host(), "x", &type, &usage, &count, &data));

    // Four ways to miss: no such name, no such directory, a path that goes on through the field x,
    // and the root itself.
    for (const char *missing : {"nothing", "nodir/x", "x.y", "/"}) {
        // The outputs start out non-zero so that the zeros below prove the call cleared them. The
        // type and usage fit x, so a lookup of "x.y" that stopped at x would succeed and be
        // noticed.
        type = TYPE_INT, usage = USAGE_FIELD, count = 5;
        data = &count;
        EXPECT_EQ(-104, get_entry_data(host(), missing, &type, &usage, &count, &data)) << missing;
        EXPECT_EQ(0, type);
        EXPECT_EQ(0, usage);
        EXPECT_EQ(0, count);
        EXPECT_EQ(nullptr, data);
    }
    // 256 characters are over the path limit, which has its own code, apart from the -104 of a
    // name not found.
    std::string over(256, 'p');
    EXPECT_EQ(-135, get_entry_data(host(), over.c_str(), &type, &usage, &count, &data));

    ASSERT_EQ(0, create_data_frame(host(), "d"));
    ASSERT_EQ(0, insert_ints("d", "a", {1}));
    name_entry **members = nullptr;
    usage = 0;
    EXPECT_EQ(0, get_frame_items(host(), "d", &usage, &count, &members));
    EXPECT_EQ(USAGE_DATA, usage);
    EXPECT_EQ(1, count);
    EXPECT_STREQ("a", members[0]->name);
    void *record = nullptr;
    // Usage 0 accepts any usage, so -118 here means that a frame is not a struct.
    usage = 0;
    EXPECT_EQ(-118, get_struct_data(host(), "d", &usage, &record));
    usage = 0;
    EXPECT_EQ(0, get_struct_data(host(), "/sys", &usage, &record));
    EXPECT_EQ(USAGE_SYS, usage);
    EXPECT_EQ(find_sys_record(root_entry()), record);
}

TEST_F(Frames, CreateFramePath)
{
    ASSERT_EQ(0, create_frame_path(host(), "a", USAGE_VDATA));
    // The missing parent a.b is made on the way with the usage of the call, while a, which exists,
    // keeps USAGE_VDATA.
    EXPECT_EQ(0, create_data_frame(host(), "a.b.c"));
    EXPECT_EQ(USAGE_VDATA, find("a")->usage);
    EXPECT_EQ(USAGE_DATA, find("a.b")->usage);
    EXPECT_EQ(USAGE_DATA, find("a.b.c")->usage);
    EXPECT_EQ(TYPE_FRAME, find("a.b.c")->type);
    EXPECT_EQ(-100, create_data_frame(host(), "a.b.c"));
    EXPECT_EQ(0, create_cldata(host(), "cl"));
    EXPECT_EQ(USAGE_CLDATA, find("cl")->usage);
    ASSERT_EQ(0, insert_ints(nullptr, "x", {1}));
    // x is a field and cannot hold members, so no frame can be made below it.
    EXPECT_EQ(-109, create_data_frame(host(), "x.y"));
}

TEST_F(Frames, CreateParentFrames)
{
    // Parents are made for all but the last name of a path. "x" has none, so it succeeds and makes
    // nothing; "p.q.r" makes p and p.q; "p.q.s" finds both there, which is no error. An empty name
    // or one starting with a blank is refused.
    struct parent_case {
        const char *path;
        int code;
    } cases[] = {{"x.", -131}, {".x", -131}, {"x. y", -131}, {"x", 0}, {"p.q.r", 0}, {"p.q.s", 0}};
    for (const parent_case &c : cases)
        EXPECT_EQ(c.code, create_parent_frames(host(), c.path, USAGE_DATA)) << c.path;
    // Neither the refused paths nor the plain "x" may have left an entry.
    EXPECT_EQ(nullptr, find("x"));
    EXPECT_NE(nullptr, find("p.q"));
    EXPECT_EQ(nullptr, find("p.q.r"));
}

TEST_F(Frames, InsertFieldNameLimit)
{
    std::string frame(30, 'f');
    ASSERT_EQ(0, create_data_frame(host(), frame.c_str()));
    // The limit is on the whole path, dot included: 30 + 1 + 19 = 50 characters are refused, 30 +
    // 1 + 18 = 49 pass. The names without a frame below meet the same limit at 50 and 49.
    std::string member19(19, 'm'), member18(18, 'm');
    EXPECT_EQ(-211, insert_ints(frame.c_str(), member19.c_str(), {1}));
    EXPECT_EQ(0, insert_ints(frame.c_str(), member18.c_str(), {1}));
    EXPECT_EQ(-211, insert_ints(nullptr, std::string(50, 'n').c_str(), {1}));
    EXPECT_EQ(0, insert_ints(nullptr, std::string(49, 'n').c_str(), {1}));
    // The member is the name's text after its last ".".
    EXPECT_EQ(0, insert_ints(frame.c_str(), "other.m", {1}));
    EXPECT_NE(nullptr, find((frame + ".m").c_str()));
}

TEST_F(Frames, InsertFieldRecordCount)
{
    ASSERT_EQ(0, create_data_frame(host(), "d"));
    EXPECT_EQ(0, insert_ints("d", "a", {1, 2, 3, 4, 5}));  // an empty frame takes any length
    // The first field fixed the frame at 5 records, so 4 are refused, whether the frame is given
    // apart or as part of the path.
    EXPECT_EQ(-203, insert_ints("d", "b", {1, 2, 3, 4}));
    EXPECT_EQ(-203, insert_ints(nullptr, "d.b", {1, 2, 3, 4}));
    EXPECT_EQ(0, insert_ints("d", "b", {5, 4, 3, 2, 1}));
    // Frames of other usages take any lengths.
    ASSERT_EQ(0, create_frame_path(host(), "v", USAGE_VDATA));
    EXPECT_EQ(0, insert_ints("v", "a", {1}));
    EXPECT_EQ(0, insert_ints("v", "b", {1, 2}));
    EXPECT_EQ(2u, scratch_count(&command_scratch));  // the two refused vectors
}

TEST_F(Frames, InsertFieldRefusesNonVectorTypes)
{
    ASSERT_EQ(0, create_data_frame(host(), "d"));
    // 0 is refused too: it means any type when asking for an entry, but it cannot describe a new
    // vector.
    for (int type : {0, TYPE_FRAME, TYPE_STRUCT, TYPE_DIR, 7}) {
        EXPECT_EQ(-120, insert_field(host(), "d", "x", type, USAGE_FIELD, 0, nullptr)) << type;
        EXPECT_EQ(-120, insert_zeroed_field(host(), "d", "x", type, 2)) << type;
    }
    EXPECT_EQ(0, find("d")->count);
}

TEST_F(Frames, ZeroedFields)
{
    ASSERT_EQ(0, create_data_frame(host(), "d"));
    ASSERT_EQ(0, insert_zeroed_field(host(), "d", "i", TYPE_INT, 3));
    ASSERT_EQ(0, insert_zeroed_field(host(), "d", "f", TYPE_FLOAT, 3));
    ASSERT_EQ(0, insert_zeroed_field(host(), "d", "s", TYPE_STRING, 3));
    EXPECT_EQ(-203, insert_zeroed_field(host(), "d", "t", TYPE_INT, 2));
    // Nothing is left for the caller to free, even after the refusal above; insert_field, in
    // contrast, leaves a refused vector on the list.
    EXPECT_EQ(0u, scratch_count(&command_scratch));
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(0, static_cast<int32_t *>(find("d.i")->data)[i]);
        EXPECT_EQ(0.0f, static_cast<float *>(find("d.f")->data)[i]);
        EXPECT_EQ(nullptr, static_cast<char **>(find("d.s")->data)[i]);
    }
    EXPECT_EQ(USAGE_FIELD, find("d.s")->usage);
    // No 50-character test here, only the path limit.
    EXPECT_EQ(0, insert_zeroed_field(host(), nullptr, std::string(60, 'z').c_str(), TYPE_INT, 1));
}

TEST_F(Frames, LinkField)
{
    ASSERT_EQ(0, create_data_frame(host(), "d"));
    ASSERT_EQ(0, insert_ints("d", "a", {1, 2}));
    ASSERT_EQ(0, insert_ints(nullptr, "short", {1}));
    ASSERT_EQ(0, insert_ints(nullptr, "fits", {3, 4}));
    // The class has 2 items like the frame's field, so its refusal below is due to its usage and
    // not its length.
    ASSERT_EQ(0, insert_class(host(), nullptr, "cls", 2, static_cast<int *>(ints({0, 1}))));
    EXPECT_EQ(-203, link_field(host(), "d", "short"));
    EXPECT_EQ(-118, link_field(host(), "d", "cls"));
    // A missing field to link gives -106, not the -104 that a lookup gives.
    EXPECT_EQ(-106, link_field(host(), "d", "none"));
    EXPECT_EQ(0, link_field(host(), "d", "fits"));
    // Both paths lead to one entry: linking shares the field and copies nothing.
    EXPECT_EQ(find("fits"), find("d.fits"));
}

TEST_F(Frames, ReplaceFieldData)
{
    strings("s", {"a", "b"});
    void *fresh = ints({7, 8, 9});
    // Type, length and data all change at once, from 2 texts to 3 ints, and the entry takes the
    // new vector itself, not a copy.
    EXPECT_EQ(0, replace_field_data(host(), "s", TYPE_INT, 3, fresh));
    name_entry *s = find("s");
    EXPECT_EQ(TYPE_INT, s->type);
    EXPECT_EQ(3, s->count);
    EXPECT_EQ(fresh, s->data);
    // Counted before the refusals below, because each of them first puts another vector from
    // ints() on the list.
    EXPECT_EQ(0u, scratch_count(&command_scratch));
    ASSERT_EQ(0, insert_class(host(), nullptr, "c", 0, nullptr));
    EXPECT_EQ(-118, replace_field_data(host(), "c", TYPE_INT, 1, ints({1})));
    EXPECT_EQ(-104, replace_field_data(host(), "none", TYPE_INT, 1, ints({1})));
    EXPECT_EQ(-120, replace_field_data(host(), "s", TYPE_FRAME, 1, ints({1})));
}

TEST_F(Frames, FloatFrame)
{
    EXPECT_EQ(0, create_float_frame(host(), "ff", 3, 4));
    name_entry *f = find("ff");
    EXPECT_EQ(USAGE_DATA, f->usage);
    ASSERT_EQ(3, f->count);
    // The members are named by their position, "0" to "2". Item 3 is the last of the 4 values, so
    // the check covers the end of each vector.
    for (int i = 0; i < 3; i++) {
        name_entry *m = static_cast<name_entry **>(f->data)[i];
        EXPECT_EQ(std::to_string(i), m->name);
        EXPECT_EQ(TYPE_FLOAT, m->type);
        EXPECT_EQ(4, m->count);
        EXPECT_EQ(0.0f, static_cast<float *>(m->data)[3]);
    }
    EXPECT_EQ(-100, create_float_frame(host(), "ff", 1, 1));
}

TEST_F(Frames, Classes)
{
    ASSERT_EQ(0, create_cldata(host(), "cd"));
    // Only the text after the last dot names the class, so "x.c0" put into cd becomes cd.c0.
    EXPECT_EQ(0, insert_class(host(), "cd", "x.c0", 2, static_cast<int *>(ints({3, 1}))));
    name_entry *c0 = find("cd.c0");
    ASSERT_NE(nullptr, c0);
    EXPECT_EQ(USAGE_CLASS, c0->usage);
    // The new array replaces the old one along with its count, 2 becoming 3, and an index may
    // occur twice.
    EXPECT_EQ(0, set_class_indexes(host(), "cd.c0", 3, static_cast<int *>(ints({0, 0, 5}))));
    EXPECT_EQ(3, c0->count);
    EXPECT_EQ(5, static_cast<int *>(c0->data)[2]);
    ASSERT_EQ(0, insert_ints(nullptr, "f", {1}));
    EXPECT_EQ(-118, set_class_indexes(host(), "f", 1, static_cast<int *>(ints({0}))));
    EXPECT_EQ(-104, set_class_indexes(host(), "none", 1, static_cast<int *>(ints({0}))));
    ASSERT_EQ(0, insert_class(host(), nullptr, "free", 0, nullptr));
    EXPECT_EQ(-118, link_class_entry(host(), "cd", "f"));
    EXPECT_EQ(0, link_class_entry(host(), "cd", "free"));
    // c0 and the linked "free"; the refused field f added nothing.
    EXPECT_EQ(2, find("cd")->count);
}

TEST_F(Frames, ClassDataWithClasses)
{
    int counts[2] = {2, 1};
    // These arrays come from malloc and are never on the scratch list. The call takes them over
    // whether it succeeds or fails, so the test must not free them afterwards.
    int *arrays[2] = {static_cast<int *>(malloc(8)), static_cast<int *>(malloc(4))};
    arrays[0][0] = 4, arrays[0][1] = 6, arrays[1][0] = 9;
    ASSERT_EQ(0, create_cldata_classes(host(), "cl", 2, "class", counts, arrays));
    name_entry *cl = find("cl");
    EXPECT_EQ(USAGE_CLDATA, cl->usage);
    ASSERT_EQ(2, cl->count);
    name_entry *c1 = find("cl.class1");
    // Class names are the prefix and a number from 0, so class1 holds arrays[1] with counts[1] = 1
    // index.
    ASSERT_NE(nullptr, c1);
    EXPECT_EQ(arrays[1], c1->data);
    EXPECT_EQ(1, c1->count);
    // The class is reached through its frame alone: it has no neighbour in a chain, and its single
    // reference is the frame's.
    EXPECT_EQ(nullptr, c1->prev);
    EXPECT_EQ(1, c1->ref_count);
    EXPECT_EQ(cl, c1->referrers[0]);
    EXPECT_EQ(nullptr, find("class1"));  // only inside their frame

    // Null counts and arrays make classes without any indexes.
    ASSERT_EQ(0, create_cldata_classes(host(), "empty", 3, "c", nullptr, nullptr));
    EXPECT_EQ(0, find("empty.c2")->count);
    EXPECT_EQ(nullptr, find("empty.c2")->data);

    int *more[1] = {static_cast<int *>(malloc(4))};
    int one[1] = {1};
    EXPECT_EQ(-100, create_cldata_classes(host(), "cl", 1, "c", one, more));  // arrays are taken
    EXPECT_EQ(0u, scratch_count(&command_scratch));
}

TEST_F(Frames, ClassesAppendedInOnePass)
{
    ASSERT_EQ(0, create_cldata(host(), "cl"));
    ASSERT_EQ(0, insert_class(host(), "cl", "c0", 0, nullptr));
    int counts[2] = {1, 2};
    int *arrays[2] = {static_cast<int *>(malloc(4)), static_cast<int *>(malloc(8))};
    arrays[0][0] = 3, arrays[1][0] = 5, arrays[1][1] = 8;
    // One class is held already, so the new ones become c1 and c2, with arrays[0] going to c1 and
    // arrays[1] to c2.
    ASSERT_EQ(0, append_cldata_classes(host(), "cl", 2, "c", counts, arrays));
    EXPECT_EQ(3, find("cl")->count);
    name_entry *c2 = find("cl.c2");  // numbered after the class held
    ASSERT_NE(nullptr, c2);
    EXPECT_EQ(arrays[1], c2->data);
    EXPECT_EQ(USAGE_CLASS, c2->usage);
    EXPECT_EQ(find("cl"), c2->referrers[0]);
    ASSERT_EQ(0, append_cldata_classes(host(), "cl", 0, "c", nullptr, nullptr));
    EXPECT_EQ(3, find("cl")->count);
    // Failures take the arrays too (a leak would fail the sanitizer run).
    ASSERT_EQ(0, insert_ints(nullptr, "f", {1}));
    struct refusal {
        const char *path;
        int code;
    } refusals[] = {{"none", -104}, {"f", -118}};
    for (const refusal &r : refusals) {
        int one[1] = {1};
        int *taken[1] = {static_cast<int *>(malloc(4))};
        EXPECT_EQ(r.code, append_cldata_classes(host(), r.path, 1, "c", one, taken)) << r.path;
    }
    EXPECT_EQ(0u, scratch_count(&command_scratch));
}

TEST_F(Frames, SetItems)
{
    ASSERT_EQ(0, insert_ints(nullptr, "i", {1, 2, 3}));
    ASSERT_EQ(0, insert_zeroed_field(host(), nullptr, "f", TYPE_FLOAT, 2));
    strings("s", {"a", nullptr});
    EXPECT_EQ(0, set_int_item(host(), "i", 2, 42));
    EXPECT_EQ(42, static_cast<int32_t *>(find("i")->data)[2]);
    EXPECT_EQ(0, set_float_item(host(), "f", 1, 2.5f));
    EXPECT_EQ(2.5f, static_cast<float *>(find("f")->data)[1]);
    EXPECT_EQ(0, set_string_item(host(), "s", 1, "z"));
    EXPECT_EQ(0, set_string_item(host(), "s", 0, nullptr));  // a copy of null is null
    char **s = static_cast<char **>(find("s")->data);
    EXPECT_EQ(nullptr, s[0]);
    EXPECT_STREQ("z", s[1]);

    // Valid indexes of the 3 items are 0 to 2, so 3 is the first one past the end.
    for (int index : {3, -1, 1000})
        EXPECT_EQ(-203, set_int_item(host(), "i", index, 7)) << index;
    EXPECT_EQ(-203, set_float_item(host(), "f", 2, 1.0f));
    EXPECT_EQ(-203, set_string_item(host(), "s", 2, "q"));
    EXPECT_EQ(-203, set_string_item(host(), "s", -1, "q"));
    // The refused writes at 2 and -1 left the neighbouring item alone.
    EXPECT_STREQ("z", s[1]);
    EXPECT_EQ(-118, set_int_item(host(), "f", 0, 1));
    EXPECT_EQ(-118, set_string_item(host(), "i", 0, "x"));
    EXPECT_EQ(-104, set_float_item(host(), "none", 0, 1.0f));
}

TEST_F(Frames, ReadAndWriteRecords)
{
    // USAGE_VDATA lets members differ in length, which the one-item "short" needs beside members
    // of 2. A record is one 4-byte word per member in the order they were inserted: i, s, f,
    // short.
    ASSERT_EQ(0, create_frame_path(host(), "v", USAGE_VDATA));
    ASSERT_EQ(0, insert_ints("v", "i", {3, 4}));
    ASSERT_EQ(0, insert_zeroed_field(host(), "v", "s", TYPE_STRING, 2));
    ASSERT_EQ(0, insert_zeroed_field(host(), "v", "f", TYPE_FLOAT, 2));
    ASSERT_EQ(0, insert_ints("v", "short", {8}));
    ASSERT_EQ(0, set_string_item(host(), "v.s", 1, "keep"));
    name_entry *v = find("v");
    // Filled with 9 so that a 0 read back was written by read_record. Ints arrive converted to
    // float, and a text member gives 0.
    float out[4] = {9, 9, 9, 9};
    EXPECT_EQ(0, read_record(v, 0, out));
    EXPECT_EQ(3.0f, out[0]);
    EXPECT_EQ(0.0f, out[1]);
    EXPECT_EQ(8.0f, out[3]);
    EXPECT_EQ(0, read_record(v, 1, out));
    EXPECT_EQ(0.0f, out[3]);  // past the end of a shorter member

    float f = 1.5f;
    // Writing takes each word in the member's own type, so the float goes in as its bits. The word
    // for the text member must be ignored, or it would overwrite a pointer, and 13 has no place in
    // "short", which ends before record 1.
    int32_t words[4] = {11, 0x12345678, 0, 13};
    memcpy(&words[2], &f, 4);
    EXPECT_EQ(0, write_record(v, 1, words));
    EXPECT_EQ(0, read_record(v, 1, out));
    EXPECT_EQ(11.0f, out[0]);
    EXPECT_EQ(1.5f, out[2]);
    EXPECT_STREQ("keep", static_cast<char **>(find("v.s")->data)[1]);
    EXPECT_EQ(8, static_cast<int32_t *>(find("v.short")->data)[0]);
    EXPECT_EQ(-115, read_record(find("v.i"), 0, out));
    EXPECT_EQ(-115, write_record(find("v.i"), 0, words));
}

TEST_F(Frames, AllocTypedVector)
{
    void *v = nullptr;
    EXPECT_EQ(-120, alloc_typed_vector(TYPE_FRAME, 3, &v));
    EXPECT_EQ(nullptr, v);
    ASSERT_EQ(0, alloc_typed_vector(TYPE_STRING, 3, &v));
    char **s = static_cast<char **>(v);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(nullptr, s[i]);  // a pointer per item (the sanitizer checks the size)
    ASSERT_EQ(0, alloc_typed_vector(TYPE_FLOAT, 0, &v));
    // The second call overwrote v, but the list still holds the text vector, and the one of length
    // 0 is listed as well.
    EXPECT_EQ(2u, scratch_count(&command_scratch));  // every kind is listed
}

// The vector of a removed field (from 128 KB up) is kept and serves the
// next vector of about its size, zeroed again: a file loaded again after
// its frame was removed writes into pages already mapped, text fields'
// arrays of pointers too. The second vector of each type faults in a few
// pages at most, not its 64 (ints, floats) or 128 (texts).
TEST_F(Frames, TypedVectorsReuseTheBlocksOfRemovedFields)
{
    // Starts with no kept blocks, so that the second vector can only reuse the one this test
    // removes.
    release_cached_large_blocks();
    // 65536 items take 256 KB as ints or floats and 512 KB as pointers, both above the size from
    // which blocks are kept.
    const int count = 1 << 16;
    for (const int type : {TYPE_INT, TYPE_FLOAT, TYPE_STRING}) {
        void *v = nullptr;
        ASSERT_EQ(0, alloc_typed_vector(type, count, &v));
        // Leaves a non-null pointer in the block, which would show up in the second vector if it
        // were not zeroed.
        if (type == TYPE_STRING)
            static_cast<char **>(v)[7] = copy_text("text", 4);
        ASSERT_EQ(0, insert_field(host(), nullptr, "v", type, USAGE_FIELD, count, v));
        ASSERT_EQ(0, remove_entry(host(), "v"));
        // Read right before the second allocation, so the faults of the first are not counted. The
        // bound is a quarter of the pages: 16 of 64, or 32 of 128 for texts.
        const long before = thread_minor_faults();
        ASSERT_EQ(0, alloc_typed_vector(type, count, &v));
        const long pages = count * (type == TYPE_STRING ? 8 : 4) / 4096;
        EXPECT_LT(thread_minor_faults() - before, pages / 4) << "type " << type;
        if (type == TYPE_STRING) {
            EXPECT_EQ(nullptr, static_cast<char **>(v)[7]) << "zeroed again";
        }
        scratch_free_all(&command_scratch, v);
    }
    release_cached_large_blocks();
}

TEST_F(Frames, CopyKeyValues)
{
    ASSERT_EQ(0, insert_ints(nullptr, "ki", {1, 2}));
    strings("ks", {"one", nullptr});
    ASSERT_EQ(0, insert_zeroed_field(host(), nullptr, "ti", TYPE_INT, 3));
    ASSERT_EQ(0, insert_zeroed_field(host(), nullptr, "ts", TYPE_STRING, 3));
    ASSERT_EQ(0, insert_zeroed_field(host(), nullptr, "tf", TYPE_FLOAT, 3));
    name_entry *keys[2] = {find("ki"), find("ks")};
    name_entry *targets[3] = {find("tf"), find("ti"), find("ts")};
    // The position is an index into targets. Starting at 1 passes over tf, so ki goes to ti and ks
    // to ts, and the position ends at 1 + 2 = 3. The last argument is the item written in each
    // target, here 2.
    int position = 1;
    EXPECT_EQ(0, copy_key_values(keys, 2, 0, targets, &position, 2));
    EXPECT_EQ(3, position);
    EXPECT_EQ(1, static_cast<int32_t *>(find("ti")->data)[2]);
    char *copied = static_cast<char **>(find("ts")->data)[2];
    EXPECT_STREQ("one", copied);
    EXPECT_NE(static_cast<char **>(find("ks")->data)[0], copied);
    // The call before moved the position on, so it is set back to reach the same targets.
    position = 1;
    EXPECT_EQ(0, copy_key_values(keys, 2, 1, targets, &position, 2));
    EXPECT_EQ(nullptr, static_cast<char **>(find("ts")->data)[2]);  // null stays null

    // From position 0 the int key meets the float target tf; the types differ, and the position
    // stays where it was.
    position = 0;
    EXPECT_EQ(-450, copy_key_values(keys, 2, 0, targets, &position, 0));
    EXPECT_EQ(0, position);
    position = 1;
    // The keys hold records 0 and 1, so record 2 is past their end.
    EXPECT_EQ(-203, copy_key_values(keys, 2, 2, targets, &position, 0));
}

}  // namespace
}  // namespace ril
