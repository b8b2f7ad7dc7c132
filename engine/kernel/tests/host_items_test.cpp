/*
 * Checks the RIL_* calls through which a host program reads, creates and changes entries of the
 * name space. Before each test the fixture fills frame "d" with three four-row fields, which the
 * tests reach by dotted path ("d.i"), by frame and index, or through a raw data pointer. What a
 * set, create or insert call stores is read back through the get calls, so the two sides must
 * agree. The same mistake can give different codes in different calls, so the codes are tested
 * along with what a failed call does to its outputs. Several tests also count command_scratch to
 * see that no block stays in it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "ril.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

// A data frame "d" with int field "i" {1, 2, 3, 4}, float field "f"
// {0.5, 1.5, 2.5, 3.5} and string field "s" {"a", null, "c", "d"}.
class HostItems : public KernelHost {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below need host(). A failed ASSERT here
        // makes gtest skip the test body, so no test runs on a half-filled frame.
        KernelHost::SetUp();
        const int ints[] = {1, 2, 3, 4};
        const float floats[] = {0.5f, 1.5f, 2.5f, 3.5f};
        // Writable arrays, since C++ does not let a string literal stand in a char * list.
        char a[] = "a", c[] = "c", d[] = "d";
        char *texts[] = {a, nullptr, c, d};
        ASSERT_EQ(0, RIL_create_new_frame(host(), "d"));
        ASSERT_EQ(0, RIL_insert_ifield(host(), "d", "i", 4, ints));
        ASSERT_EQ(0, RIL_insert_ffield(host(), "d", "f", 4, floats));
        ASSERT_EQ(0, RIL_insert_sfield(host(), "d", "s", 4, texts));
    }
};

TEST_F(HostItems, GetItemFiltersAndReportsTheEntry)
{
    // Type and usage go in as filters and come out as the entry's own values; 0 accepts any. Type
    // 2 does not match the int field, so the call reports an error and yet still fills in all four
    // outputs.
    int type = 2, usage = 0, count = -1;
    void *data = nullptr;
    EXPECT_EQ(ERR_TYPE_OR_USAGE, RIL_get_item(host(), "d.i", &type, &usage, &count, &data));
    EXPECT_EQ(TYPE_INT, type);
    EXPECT_EQ(USAGE_FIELD, usage);
    EXPECT_EQ(4, count);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(3, static_cast<int *>(data)[2]);

    // Count and data start out non-zero so that the clearing shows: a path that is not found
    // resets the outputs instead of leaving the old values.
    type = 0, usage = 0, count = 7;
    data = &count;
    EXPECT_EQ(ERR_NOT_FOUND, RIL_get_item(host(), "d.nothing", &type, &usage, &count, &data));
    EXPECT_EQ(0, type);
    EXPECT_EQ(0, usage);
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, data);

    name_entry **members = nullptr;
    usage = USAGE_DATA;
    EXPECT_EQ(0, RIL_get_frame(host(), "d", &usage, &count, &members));
    ASSERT_EQ(3, count);
    // Members keep the order of insertion (i, f, s). Sorted by name, index 1 would be "i".
    EXPECT_STREQ("f", members[1]->name);
    EXPECT_EQ(TYPE_FLOAT, members[1]->type);
    // Usage 0 filters nothing, so this refusal comes from "d.i" being a field and not a frame.
    usage = 0;
    EXPECT_EQ(ERR_TYPE_OR_USAGE, RIL_get_frame(host(), "d.i", &usage, &count, &members));
}

TEST_F(HostItems, GetStructGivesTheRecord)
{
    // Static because the entry keeps this very address and is still there when the test body
    // returns. The release function passed below does nothing, as there is no heap block to free.
    static int record_value = 5;
    ASSERT_EQ(0, insert_struct(host(), "st", 777, &record_value, [](void *) { return 0; }));
    int usage = 0;
    void *record = nullptr;
    EXPECT_EQ(0, RIL_get_struct(host(), "st", &usage, &record));
    EXPECT_EQ(777, usage);
    EXPECT_EQ(&record_value, record);
    // Reset, or the 777 left by the call above would act as a filter and could cause the refusal
    // by itself.
    usage = 0;
    EXPECT_EQ(ERR_TYPE_OR_USAGE, RIL_get_struct(host(), "d", &usage, &record));
}

TEST_F(HostItems, FrameMembersByIndex)
{
    int count = 0;
    EXPECT_EQ(0, RIL_get_nfields(host(), "d", &count));
    EXPECT_EQ(3, count);

    char name[256];
    EXPECT_EQ(0, RIL_get_fname(host(), "d", 2, name));
    EXPECT_STREQ("s", name);
    // A marker text shows that a failed call leaves the buffer alone. With three fields the valid
    // indexes are 0 to 2, so 3 is the first one past the end.
    std::strcpy(name, "unchanged");
    for (int index : {3, -1}) {
        EXPECT_EQ(ERR_NOT_FOUND, RIL_get_fname(host(), "d", index, name)) << index;
        EXPECT_STREQ("unchanged", name);
    }

    void *data = nullptr;
    count = 0;
    EXPECT_EQ(0, RIL_get_field_ptr(host(), "d", 1, &data, &count));
    EXPECT_EQ(4, count);
    EXPECT_FLOAT_EQ(1.5f, static_cast<float *>(data)[1]);
    // A bad index gives a plain 1 here, where RIL_get_fname gives ERR_NOT_FOUND for the same
    // indexes. Callers must compare with 0, since a test for negative codes would miss it.
    for (int index : {3, -1})
        EXPECT_EQ(1, RIL_get_field_ptr(host(), "d", index, &data, &count)) << index;
    EXPECT_EQ(ERR_NOT_FOUND, RIL_get_field_ptr(host(), "nothing", 0, &data, &count));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, RIL_get_field_ptr(host(), "d.i", 0, &data, &count));
}

TEST_F(HostItems, TypeAndLength)
{
    // The last two rows matter most: a frame is refused but its type is still reported, while a
    // missing path sets the type to 0. Starting from -1 shows that the output is written in every
    // case.
    struct { const char *path; int rc; int type; } cases[] = {
        {"d.i", 0, TYPE_INT}, {"d.f", 0, TYPE_FLOAT}, {"d.s", 0, TYPE_STRING},
        {"d", ERR_TYPE_OR_USAGE, TYPE_FRAME}, {"none", ERR_NOT_FOUND, 0}};
    for (auto &c : cases) {
        int type = -1;
        EXPECT_EQ(c.rc, RIL_get_ftype(host(), c.path, &type)) << c.path;
        EXPECT_EQ(c.type, type) << c.path;
    }
    int count = 0;
    // The length of a field is its number of rows (4), but the length of a frame is its number of
    // fields (3).
    EXPECT_EQ(0, RIL_get_flength(host(), "d.s", &count));
    EXPECT_EQ(4, count);
    EXPECT_EQ(0, RIL_get_flength(host(), "d", &count));
    EXPECT_EQ(3, count);
}

TEST_F(HostItems, ReadValuesWithBoundTests)
{
    int i = 0;
    float f = 0;
    EXPECT_EQ(0, RIL_get_int(host(), "d.i", 3, &i));
    EXPECT_EQ(4, i);
    EXPECT_EQ(0, RIL_get_float(host(), "d.f", 0, &f));
    EXPECT_FLOAT_EQ(0.5f, f);
    // Four rows allow indexes 0 to 3. The number getters answer a bad index with
    // ERR_ENTRY_NOT_FOUND, whereas RIL_get_string answers 1.
    for (int index : {4, -1}) {
        EXPECT_EQ(ERR_ENTRY_NOT_FOUND, RIL_get_int(host(), "d.i", index, &i)) << index;
        EXPECT_EQ(ERR_ENTRY_NOT_FOUND, RIL_get_float(host(), "d.f", index, &f)) << index;
    }
    // The getters do not convert between int and float; the type has to match.
    EXPECT_EQ(ERR_TYPE_OR_USAGE, RIL_get_int(host(), "d.f", 0, &i));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, RIL_get_float(host(), "d.i", 0, &f));

    // Any usage: a class is an int vector of usage 201.
    int *indexes = static_cast<int *>(scratch_alloc(&command_scratch, nullptr, 2 * sizeof(int)));
    indexes[0] = 7, indexes[1] = 9;
    ASSERT_EQ(0, insert_class(host(), nullptr, "cls", 2, indexes));
    EXPECT_EQ(0, RIL_get_int(host(), "cls", 1, &i));
    EXPECT_EQ(9, i);
}

TEST_F(HostItems, GetStringGivesTheEnginesOwnText)
{
    name_entry *field = nullptr;
    // The entry itself is looked up so that the returned pointer can be compared with the one
    // stored in the field. They are equal: the host gets no copy, and the text remains the field's
    // to free.
    ASSERT_EQ(0, find_entry(host(), "d.s", &field));
    char *text = nullptr;
    EXPECT_EQ(0, RIL_get_string(host(), "d.s", 2, &text));
    EXPECT_EQ(static_cast<char **>(field->data)[2], text);
    EXPECT_STREQ("c", text);
    // A missing string is a success with a null text, so a host has to test the pointer as well as
    // the code.
    EXPECT_EQ(0, RIL_get_string(host(), "d.s", 1, &text));
    EXPECT_EQ(nullptr, text);

    char marker = 'm';
    text = &marker;
    for (int index : {4, -1}) {
        EXPECT_EQ(1, RIL_get_string(host(), "d.s", index, &text)) << index;
        EXPECT_EQ(&marker, text);
    }
    EXPECT_EQ(ERR_TYPE_OR_USAGE, RIL_get_string(host(), "d.f", 0, &text));
}

TEST_F(HostItems, SetValuesInPlace)
{
    EXPECT_EQ(0, RIL_set_int(host(), "d.i", 0, -5));
    EXPECT_EQ(0, RIL_set_float(host(), "d.f", 3, 9.25f));
    char text[] = "new";
    EXPECT_EQ(0, RIL_set_string(host(), "d.s", 1, text));
    text[0] = 'X';  // the field holds a copy

    int i = 0;
    float f = 0;
    char *s = nullptr;
    // The codes of these reads are not checked because the start values 0, 0 and null differ from
    // what is expected, so a failed read shows in the comparisons.
    RIL_get_int(host(), "d.i", 0, &i);
    RIL_get_float(host(), "d.f", 3, &f);
    RIL_get_string(host(), "d.s", 1, &s);
    EXPECT_EQ(-5, i);
    EXPECT_FLOAT_EQ(9.25f, f);
    EXPECT_STREQ("new", s);
    // Storing null turns the row back into a missing string.
    EXPECT_EQ(0, RIL_set_string(host(), "d.s", 1, nullptr));
    RIL_get_string(host(), "d.s", 1, &s);
    EXPECT_EQ(nullptr, s);

    // Setting never extends a field: index 4 of a four-row field is refused. The setters have
    // their own code for this, ERR_INDEX_OVERFLOW, unlike the getters.
    for (int index : {4, -1}) {
        EXPECT_EQ(ERR_INDEX_OVERFLOW, RIL_set_int(host(), "d.i", index, 1)) << index;
        EXPECT_EQ(ERR_INDEX_OVERFLOW, RIL_set_float(host(), "d.f", index, 1)) << index;
        EXPECT_EQ(ERR_INDEX_OVERFLOW, RIL_set_string(host(), "d.s", index, "x")) << index;
    }
    EXPECT_EQ(ERR_TYPE_OR_USAGE, RIL_set_int(host(), "d.f", 0, 1));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, RIL_set_float(host(), "d.s", 0, 1));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, RIL_set_string(host(), "d.i", 0, "x"));
    EXPECT_EQ(ERR_NOT_FOUND, RIL_set_int(host(), "none", 0, 1));

    // Only fields: a class (usage 201) is not set through these.
    int *indexes = static_cast<int *>(scratch_alloc(&command_scratch, nullptr, sizeof(int)));
    indexes[0] = 0;
    ASSERT_EQ(0, insert_class(host(), nullptr, "cls", 1, indexes));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, RIL_set_int(host(), "cls", 0, 1));
}

TEST_F(HostItems, CreateFramesAndZeroedFields)
{
    EXPECT_EQ(ERR_ENTRY_EXISTS, RIL_create_new_frame(host(), "d"));
    // The dotted name is accepted although the test has made no frame "a" beforehand.
    EXPECT_EQ(0, RIL_create_new_frame(host(), "a.b"));
    int usage = 0, count = -1;
    EXPECT_EQ(0, RIL_get_frame(host(), "a.b", &usage, &count, nullptr));
    EXPECT_EQ(USAGE_DATA, usage);
    EXPECT_EQ(ERR_ENTRY_EXISTS, RIL_create_new_frame(host(), "a.b"));

    // The length 4 equals the rows "d" already has; another length would be refused, as the next
    // test shows.
    EXPECT_EQ(0, RIL_create_ivector(host(), "d", "zi", 4));
    EXPECT_EQ(0, RIL_create_fvector(host(), "d", "zf", 4));
    EXPECT_EQ(0, RIL_create_svector(host(), "d", "zs", 4));
    int i = -1;
    float f = -1;
    // The start values are all non-zero, so the zeros and the null read below must come from the
    // new fields.
    char marker = 'm';
    char *s = &marker;
    EXPECT_EQ(0, RIL_get_int(host(), "d.zi", 3, &i));
    EXPECT_EQ(0, RIL_get_float(host(), "d.zf", 3, &f));
    EXPECT_EQ(0, RIL_get_string(host(), "d.zs", 3, &s));
    EXPECT_EQ(0, i);
    EXPECT_EQ(0.0f, f);
    EXPECT_EQ(nullptr, s);

    // A plain field without a frame path.
    EXPECT_EQ(0, RIL_create_ivector(host(), nullptr, "plain", 2));
    EXPECT_EQ(0, RIL_get_flength(host(), "plain", &count));
    EXPECT_EQ(2, count);
}

TEST_F(HostItems, CreateAndInsertRefuseWithoutLeaving)
{
    const float values[] = {1, 2, 3, 4, 5};
    const std::string long_name(48, 'n');  // "d." and 48 characters reach 50
    // Braced lists run their calls in order.
    const struct { int rc; int expected; } cases[] = {
        {RIL_create_fvector(host(), "d", "five", 5), ERR_LENGTH_MISMATCH},
        {RIL_insert_ffield(host(), "d", "five", 5, values), ERR_LENGTH_MISMATCH},
        {RIL_create_ivector(host(), "d", "neg", -1), ERR_LENGTH_MISMATCH},
        {RIL_insert_ifield(host(), "d", "neg", -3, nullptr), ERR_LENGTH_MISMATCH},
        {RIL_insert_sfield(host(), "d", "neg", -3, nullptr), ERR_LENGTH_MISMATCH},
        {RIL_create_svector(host(), "d", long_name.c_str(), 4), ERR_BAD_FIELD_NAME},
        {RIL_create_ivector(host(), "d", "i", 4), ERR_ENTRY_EXISTS},
        {RIL_insert_ifield(host(), "d", "nulls", 4, nullptr), ERR_BAD_PARAMETERS},
    };
    // The calls have already run while the array was being filled; this loop only compares codes.
    // "case 7" in a failure message is therefore the last entry, the insert with null values.
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; k++)
        EXPECT_EQ(cases[k].expected, cases[k].rc) << "case " << k;
    int count = 0;
    EXPECT_EQ(0, RIL_get_nfields(host(), "d", &count));
    EXPECT_EQ(3, count);
    // Nothing of a refused field stays behind for the next command to free.
    EXPECT_EQ(0u, scratch_count(&command_scratch));
}

TEST_F(HostItems, InsertedTextsAreCopies)
{
    char a[] = "a", bc[] = "bc";
    char *texts[] = {a, bc, nullptr};
    ASSERT_EQ(0, RIL_insert_sfield(host(), nullptr, "t", 3, texts));
    // Both source texts are changed after the insert. If the field had kept the host's pointers,
    // the reads below would give "X" and "bY".
    a[0] = 'X';
    bc[1] = 'Y';
    char *s = nullptr;
    RIL_get_string(host(), "t", 0, &s);
    EXPECT_STREQ("a", s);
    EXPECT_NE(a, s);
    RIL_get_string(host(), "t", 1, &s);
    EXPECT_STREQ("bc", s);
    RIL_get_string(host(), "t", 2, &s);
    EXPECT_EQ(nullptr, s);
    EXPECT_EQ(0u, scratch_count(&command_scratch));

    // A refused string field frees its copies (the leak check sees it).
    EXPECT_EQ(ERR_ENTRY_EXISTS, RIL_insert_sfield(host(), nullptr, "t", 3, texts));
}

TEST_F(HostItems, AllocatedBlocksBecomeTheFieldsStrings)
{
    // Its own address serves as a non-null start value, so the null after a request for 0 bytes
    // must have been written by the call.
    void *block = &block;
    EXPECT_EQ(0, RIL_allocmem(&block, 0));
    EXPECT_EQ(nullptr, block);
    EXPECT_EQ(ERR_LENGTH_MISMATCH, RIL_allocmem(&block, -1));
    EXPECT_EQ(nullptr, block);

    // The shell's paste: create a string field, then store its own blocks in place.
    ASSERT_EQ(0, RIL_create_svector(host(), "d", "pasted", 4));
    void *data = nullptr;
    int count = 0;
    // Index 3 is the new field, as it follows i, f and s.
    ASSERT_EQ(0, RIL_get_field_ptr(host(), "d", 3, &data, &count));
    char **strings = static_cast<char **>(data);
    // Each row starts out null, so overwriting the pointers loses no earlier text. The blocks have
    // to come from RIL_allocmem because the field will free them as its own.
    for (int k = 0; k < count; k++) {
        void *text = nullptr;
        ASSERT_EQ(0, RIL_allocmem(&text, 8));
        std::strcpy(static_cast<char *>(text), "cell");
        strings[k] = static_cast<char *>(text);
    }
    char *s = nullptr;
    EXPECT_EQ(0, RIL_get_string(host(), "d.pasted", 2, &s));
    EXPECT_STREQ("cell", s);
    // The field frees the blocks with itself (leak check).
}

TEST_F(HostItems, NullPathsAndNamesFailCleanly)
{
    int i = 0;
    float f = 0;
    char *s = nullptr;
    char name[256];
    void *data = nullptr;
    // The calls fail for different reasons, so only the sign of each code is tested.
    const int results[] = {
        RIL_get_int(host(), nullptr, 0, &i),
        RIL_get_float(host(), nullptr, 0, &f),
        RIL_get_string(host(), nullptr, 0, &s),
        RIL_get_fname(host(), nullptr, 0, name),
        RIL_get_field_ptr(host(), nullptr, 0, &data, &i),
        RIL_set_int(host(), nullptr, 0, 1),
        RIL_set_string(host(), nullptr, 0, "x"),
        RIL_create_new_frame(host(), nullptr),
        RIL_create_ivector(host(), "d", nullptr, 4),
        RIL_insert_ifield(host(), nullptr, nullptr, 0, nullptr),
        RIL_get_nfields(nullptr, "d", &i),
        RIL_get_int(nullptr, "d.i", 0, &i),
        RIL_create_new_frame(nullptr, "x"),
    };
    for (size_t k = 0; k < sizeof results / sizeof results[0]; k++)
        EXPECT_LT(results[k], 0) << "call " << k;
    EXPECT_EQ(0u, scratch_count(&command_scratch));
    // Outputs the host does not want may be null.
    EXPECT_EQ(0, RIL_get_nfields(host(), "d", nullptr));
    EXPECT_EQ(0, RIL_get_int(host(), "d.i", 0, nullptr));
    EXPECT_EQ(0, RIL_get_field_ptr(host(), "d", 0, nullptr, nullptr));
    EXPECT_EQ(0, RIL_get_item(host(), "d.i", nullptr, nullptr, nullptr, nullptr));
}

TEST_F(HostItems, DisplayListsForwardToTheGraphicsEngine)
{
    // A non-null start value that is never followed; it shows that a failed lookup sets the list
    // head to null.
    ImageItem *head = reinterpret_cast<ImageItem *>(&head);
    EXPECT_EQ(ERR_NOT_FOUND, RIL_get_graphic_lowlevelimg(host(), "g", &head));
    EXPECT_EQ(nullptr, head);
    EXPECT_EQ(ERR_NOT_FOUND, RIL_set_graphic_lowlevelimg(host(), "g", "net"));
    EXPECT_EQ(ERR_NOT_FOUND, RIL_get_grpfrm_lowlevelimg(host(), "g", &head));
    EXPECT_EQ(nullptr, head);
    EXPECT_EQ(ERR_NOT_FOUND, RIL_set_grpfrm_lowlevelimg(host(), "g"));
    // Left unset on purpose: the call fails and the values are not read.
    float x0, y0, x1, y1;
    EXPECT_EQ(ERR_NOT_FOUND, RIL_get_grpfrm_place(host(), "g", "m", &x0, &y0, &x1, &y1));
}

}  // namespace
}  // namespace ril
