/*
 * Checks the reply block, one growing buffer that holds tagged int, float and string items, alone
 * or as vectors, behind an 8-byte header of total size and item count. The tests fill a block
 * through the put calls, then look at its raw bytes, turn it into text, print it item by item or
 * walk it with the typed readers. Several failure cases check that a refused call leaves the
 * block, the read position or the caller's buffer as it was. Printed items pass through one shared
 * list, which has to be emptied before each use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/interpreter/ret_buffer.h"

namespace ril {
namespace {

// A reply owned by the test.
struct reply_block {
    ret_buffer *reply = nullptr;
    // A constructor cannot use ASSERT, which returns from its function, so a failed init is
    // recorded and the test runs on.
    reply_block() { EXPECT_EQ(0, ret_buffer_init(&reply)); }
    ~reply_block() { ret_buffer_free(&reply); }
    const unsigned char *bytes() const { return reinterpret_cast<const unsigned char *>(reply); }
    std::vector<unsigned char> raw() const { return {bytes(), bytes() + ret_buffer_size(reply)}; }
};

std::string format(const ret_buffer *reply, int mode, int length = 4096, int *rc = nullptr)
{
    // The fill byte makes a missing terminator show up as extra characters in the result. A length
    // of zero or less still gets one byte of storage, while the formatter sees the length as
    // given.
    std::string out(static_cast<size_t>(length > 0 ? length : 1), '\x7f');
    int r = format_ret_buffer(reply, out.data(), length, mode);
    if (rc)
        *rc = r;
    return out.c_str();
}

// The print callback takes only the text, with no context argument, so what it collects has to
// land in a global.
std::vector<std::string> printed_values;
void collect(const char *text) { printed_values.emplace_back(text); }

std::vector<std::string> print_items(const ret_buffer *reply)
{
    printed_values.clear();
    print_ret_buffer_items(reply, collect);
    return printed_values;
}

TEST(RetBuffer, NewReplyIsTheEmptyHeader)
{
    reply_block r;
    EXPECT_EQ((std::vector<unsigned char>{8, 0, 0, 0, 0, 0, 0, 0}), r.raw());
    int rc;
    EXPECT_EQ("", format(r.reply, 0, 16, &rc));
    EXPECT_EQ(0, rc);
    EXPECT_TRUE(print_items(r.reply).empty());
}

TEST(RetBuffer, IntAndStringLayoutAndTextForms)
{
    reply_block r;
    ASSERT_EQ(0, ret_buffer_put_int(&r.reply, 5));
    ASSERT_EQ(0, ret_buffer_put_string(&r.reply, "ab"));
    // Size 21 is the 8-byte header, 5 bytes for the int (tag 1 and four value bytes) and 8 for the
    // string (tag 3, four length bytes, then ab and its NUL). The stored length 3 counts the NUL,
    // and integers lie low byte first.
    EXPECT_EQ((std::vector<unsigned char>{21, 0, 0, 0, 2, 0, 0, 0, 1, 5, 0, 0, 0, 3, 3, 0, 0, 0,
                                          'a', 'b', 0}),
              r.raw());
    EXPECT_EQ("5\r\nab\r\n", format(r.reply, 0));
    EXPECT_EQ("1\t5\r\n3\tab\r\n", format(r.reply, 1));
    EXPECT_EQ((std::vector<std::string>{"5", "ab"}), print_items(r.reply));
}

TEST(RetBuffer, VectorsAndFloats)
{
    reply_block r;
    const int32_t ints[] = {1, -2};
    const float floats[] = {1.5f, -0.25f};
    const char *texts[] = {"x", nullptr, ""};
    ASSERT_EQ(0, ret_buffer_put_ints(&r.reply, ints, 2));
    ASSERT_EQ(0, ret_buffer_put_floats(&r.reply, floats, 2));
    ASSERT_EQ(0, ret_buffer_put_strings(&r.reply, texts, 3));
    ASSERT_EQ(0, ret_buffer_put_float(&r.reply, 2.0f));
    ASSERT_EQ(0, ret_buffer_put_ints(&r.reply, nullptr, 0));
    EXPECT_EQ(5, ret_buffer_count(r.reply));
    // Floats as the shortest text that reads back as the same float.
    EXPECT_EQ("1\t-2\t\r\n1.5\t-0.25\t\r\nx\tNULL\t\t\r\n2.0\r\n\r\n", format(r.reply, 0));
    // Mode 1 puts the tag and a tab before each item. Each vector value ends in a tab, so the
    // empty vector is a bare line end in mode 0 and only its tag 4 and a tab here.
    EXPECT_EQ("4\t1\t-2\t\r\n5\t1.5\t-0.25\t\r\n6\tx\tNULL\t\t\r\n2\t2.0\r\n4\t\r\n", format(r.reply, 1));
    // The empty vector prints nothing, so five items give 2 + 2 + 3 + 1 + 0 = 8 texts.
    EXPECT_EQ((std::vector<std::string>{"1", "-2", "1.5", "-0.25", "x", "NULL", "", "2.0"}), print_items(r.reply));

    // The null string travels as "NULL" with its length 5.
    const unsigned char *b = r.bytes() + 8 + 13 + 13 + 5 + 6;
    EXPECT_EQ(5, b[0]);
    EXPECT_EQ(0, std::memcmp(b + 4, "NULL", 5));
}

TEST(RetBuffer, FormatKeepsTheItemsThatFit)
{
    reply_block r;
    ASSERT_EQ(0, ret_buffer_put_string(&r.reply, "first"));
    ASSERT_EQ(0, ret_buffer_put_string(&r.reply, "second"));
    int rc;
    // "first\r\n" is 7 characters: it fits in 8 bytes with the NUL; the second item does not.
    EXPECT_EQ("first\r\n", format(r.reply, 0, 8, &rc));
    EXPECT_EQ(-1, rc);
    EXPECT_EQ("", format(r.reply, 0, 7, &rc));
    EXPECT_EQ(-1, rc);
    // The items take 7 + 8 = 15 characters, so 16 bytes is the smallest buffer that holds both
    // with the NUL.
    EXPECT_EQ("first\r\nsecond\r\n", format(r.reply, 0, 16, &rc));
    EXPECT_EQ(0, rc);

    char out[4] = "abc";
    EXPECT_EQ(-1, format_ret_buffer(r.reply, out, -1, 0));
    EXPECT_EQ(-1, format_ret_buffer(r.reply, out, 0, 1));
    EXPECT_EQ(-1, format_ret_buffer(r.reply, out, 4, 3));
    EXPECT_STREQ("abc", out);  // nothing written
}

TEST(RetBuffer, RawModeCopiesTheBlock)
{
    reply_block r;
    ASSERT_EQ(0, ret_buffer_put_int(&r.reply, 7));
    std::vector<char> out(64, 'z');
    EXPECT_EQ(0, format_ret_buffer(r.reply, out.data(), 64, 2));
    EXPECT_EQ(0, std::memcmp(out.data(), r.reply, 13));
    EXPECT_EQ('z', out[13]);
    std::fill(out.begin(), out.end(), 'z');
    // A short buffer gets the first 4 bytes and the call still returns 0, unlike the text modes,
    // which return -1 when an item does not fit. Those bytes are the size field, with 8 + 5 = 13
    // in its low byte.
    EXPECT_EQ(0, format_ret_buffer(r.reply, out.data(), 4, 2));
    EXPECT_EQ(13, out[0]);
    EXPECT_EQ('z', out[4]);
}

TEST(RetBuffer, LongStringsAreNeitherCutNorOverrun)
{
    reply_block r;
    std::string long_text(10000, 'q');
    ASSERT_EQ(0, ret_buffer_put_string(&r.reply, long_text.c_str()));
    EXPECT_EQ(long_text + "\r\n", format(r.reply, 0, 20000));
    EXPECT_EQ(std::vector<std::string>{long_text}, print_items(r.reply));
}

TEST(RetBuffer, ReadersWalkEveryItemKind)
{
    reply_block r;
    const int32_t ints[] = {3, 4, 5};
    const float floats[] = {0.5f};
    const char *texts[] = {"a", nullptr};
    ASSERT_EQ(0, ret_buffer_put_int(&r.reply, -9));
    ASSERT_EQ(0, ret_buffer_put_float(&r.reply, 2.5f));
    ASSERT_EQ(0, ret_buffer_put_string(&r.reply, "hi"));
    ASSERT_EQ(0, ret_buffer_put_ints(&r.reply, ints, 3));
    ASSERT_EQ(0, ret_buffer_put_floats(&r.reply, floats, 1));
    ASSERT_EQ(0, ret_buffer_put_strings(&r.reply, texts, 2));
    ASSERT_EQ(0, ret_buffer_put_strings(&r.reply, texts, 0));

    // Reading starts behind the header. Each successful read moves pos past what it took, so a tag
    // has to be followed by the reader for its kind.
    int32_t pos = ret_buffer_header_size, count, i;
    float f;
    char *s;
    int32_t *iv;
    float *fv;
    char **sv;
    ASSERT_EQ(RET_INT, ret_buffer_read_tag(r.reply, &pos));
    ASSERT_EQ(0, ret_buffer_read_int(r.reply, &pos, &i));
    EXPECT_EQ(-9, i);
    ASSERT_EQ(RET_FLOAT, ret_buffer_read_tag(r.reply, &pos));
    ASSERT_EQ(0, ret_buffer_read_float(r.reply, &pos, &f));
    EXPECT_EQ(2.5f, f);
    ASSERT_EQ(RET_STRING, ret_buffer_read_tag(r.reply, &pos));
    ASSERT_EQ(0, ret_buffer_read_string(r.reply, &pos, &s));
    EXPECT_STREQ("hi", s);
    std::free(s);
    ASSERT_EQ(RET_INT_VECTOR, ret_buffer_read_tag(r.reply, &pos));
    ASSERT_EQ(0, ret_buffer_read_ints(r.reply, &pos, &count, &iv));
    ASSERT_EQ(3, count);
    EXPECT_EQ(5, iv[2]);
    std::free(iv);
    ASSERT_EQ(RET_FLOAT_VECTOR, ret_buffer_read_tag(r.reply, &pos));
    ASSERT_EQ(0, ret_buffer_read_floats(r.reply, &pos, &count, &fv));
    ASSERT_EQ(1, count);
    EXPECT_EQ(0.5f, fv[0]);
    std::free(fv);
    ASSERT_EQ(RET_STRING_VECTOR, ret_buffer_read_tag(r.reply, &pos));
    ASSERT_EQ(0, ret_buffer_read_strings(r.reply, &pos, &count, &sv));
    ASSERT_EQ(2, count);
    EXPECT_STREQ("a", sv[0]);
    EXPECT_STREQ("NULL", sv[1]);
    // Each string is an allocation of its own, freed before the array that points to it.
    std::free(sv[0]);
    std::free(sv[1]);
    std::free(sv);
    ASSERT_EQ(RET_STRING_VECTOR, ret_buffer_read_tag(r.reply, &pos));
    ASSERT_EQ(0, ret_buffer_read_strings(r.reply, &pos, &count, &sv));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, sv);

    // The last item ends exactly at the block's size; from there reads fail and leave pos alone.
    EXPECT_EQ(ret_buffer_size(r.reply), pos);
    EXPECT_EQ(-1, ret_buffer_read_tag(r.reply, &pos));
    EXPECT_EQ(-1, ret_buffer_read_int(r.reply, &pos, &i));
    EXPECT_EQ(ret_buffer_size(r.reply), pos);
}

TEST(RetBuffer, ReadersRefuseValuesPastTheBlock)
{
    reply_block r;
    ASSERT_EQ(0, ret_buffer_put_string(&r.reply, "abc"));
    // Claim a longer string than the block holds.
    auto *b = reinterpret_cast<unsigned char *>(r.reply);
    // Byte 8 is the tag and bytes 9 to 12 hold the length, so this turns 4 into 200 in a block of
    // 17 bytes.
    b[9] = 200;
    int32_t pos = 9;
    char *s = nullptr;
    EXPECT_EQ(-1, ret_buffer_read_string(r.reply, &pos, &s));
    EXPECT_EQ(9, pos);
    int rc;
    EXPECT_EQ("", format(r.reply, 0, 64, &rc));
    EXPECT_TRUE(print_items(r.reply).empty());
}

TEST(RetBuffer, FailedGrowthLeavesTheReplyAsItWas)
{
    reply_block r;
    ASSERT_EQ(0, ret_buffer_put_int(&r.reply, 1));
    std::vector<unsigned char> before = r.raw();
    // Only one element stands behind the huge count, so the put has to refuse before it reads the
    // array.
    int32_t dummy = 0;
    // A vector that would take the block past 2 GB cannot be written.
    EXPECT_EQ(ERR_NO_MEMORY, ret_buffer_put_ints(&r.reply, &dummy, INT32_MAX / 2));
    EXPECT_EQ(before, r.raw());
    EXPECT_EQ(ERR_BAD_PARAMETERS, ret_buffer_put_floats(&r.reply, nullptr, -1));
    EXPECT_EQ(before, r.raw());
}

TEST(RetBuffer, ManyItemsGrowOneBlock)
{
    reply_block r;
    for (int i = 0; i < 1000; i++)
        ASSERT_EQ(0, ret_buffer_put_int(&r.reply, i));
    EXPECT_EQ(8 + 5 * 1000, ret_buffer_size(r.reply));
    EXPECT_EQ(1000, ret_buffer_count(r.reply));
    std::vector<std::string> values = print_items(r.reply);
    ASSERT_EQ(1000u, values.size());
    EXPECT_EQ("999", values.back());
}

TEST(RetBuffer, PrintAndFreeNullsThePointer)
{
    ret_buffer *reply = nullptr;
    // A null reply and a null address both count as nothing to do and return 0.
    EXPECT_EQ(0, print_and_free_ret_buffer(&reply, collect));
    EXPECT_EQ(0, print_and_free_ret_buffer(nullptr, collect));
    ASSERT_EQ(0, ret_buffer_init(&reply));
    ASSERT_EQ(0, ret_buffer_put_string(&reply, "v"));
    printed_values.clear();
    EXPECT_EQ(0, print_and_free_ret_buffer(&reply, collect));
    EXPECT_EQ(nullptr, reply);
    EXPECT_EQ(std::vector<std::string>{"v"}, printed_values);
}

}  // namespace
}  // namespace ril
