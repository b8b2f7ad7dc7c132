/*
 * Drives the message buffer from both ends: append_message adds lines, and rilGetMsgBuf copies the
 * text out. The tests pin down the line ends, the copy length and the size cap. The buffer
 * outlives a single test, so the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/interpreter/message_buffer.h"
#include "ril.h"

namespace ril {
namespace {

class MessageBuffer : public ::testing::Test {
protected:
    void SetUp() override { clear_message_buffer(); }
    void TearDown() override
    {
        clear_message_buffer();
        set_message_window(nullptr);
    }
};

TEST_F(MessageBuffer, CollectsLinesWithCrLf)
{
    char out[64];
    EXPECT_EQ(-1, rilGetMsgBuf(out, 10));  // no buffer before the first message
    EXPECT_EQ(0, append_message("one"));
    EXPECT_EQ(0, append_message("two"));
    // A null message counts as an empty line and adds only its CR LF.
    EXPECT_EQ(0, append_message(nullptr));
    EXPECT_STREQ("one\r\ntwo\r\n\r\n", message_buffer_text());
    EXPECT_EQ(0, rilGetMsgBuf(out, sizeof out - 1));
    EXPECT_STREQ("one\r\ntwo\r\n\r\n", out);
}

TEST_F(MessageBuffer, GetCopiesLengthCharactersAndANul)
{
    append_message("0123456789abcdef");
    char out[16];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(0, rilGetMsgBuf(out, 10));
    EXPECT_STREQ("0123456789", out);
    // Ten characters and the NUL fill out[0] to out[10], so out[11] must keep its filler.
    EXPECT_EQ('#', out[11]);
    EXPECT_EQ(0, rilGetMsgBuf(out, 0));
    EXPECT_STREQ("", out);
    std::memset(out, '#', sizeof out);
    // A refused length must leave the caller's memory alone, which the filler in out[0] shows.
    EXPECT_EQ(-1, rilGetMsgBuf(out, -1));
    EXPECT_EQ('#', out[0]);
    EXPECT_EQ(-1, rilGetMsgBuf(nullptr, 10));
}

TEST_F(MessageBuffer, DropsMessagesPastTheCapUntilCleared)
{
    std::string line(100, 'x');
    int kept = 0;
    while (append_message(line.c_str()) == 0)
        kept++;
    EXPECT_EQ(40, kept);  // 40 * 102 + 102 + 1 reaches 4096
    size_t full = std::strlen(message_buffer_text());
    EXPECT_EQ(40u * 102u, full);
    // 4080 + 13 + 3 reaches 4096; one character less still fits.
    EXPECT_EQ(-1, append_message("1234567890abc"));
    EXPECT_EQ(0, append_message("1234567890ab"));
    // The text is now 4080 + 12 + 2 = 4094 long, so even an empty line, 2 more plus the NUL,
    // passes the cap.
    EXPECT_EQ(-1, append_message(""));
    EXPECT_EQ(4094u, std::strlen(message_buffer_text()));

    char big[5000];
    EXPECT_EQ(0, rilGetMsgBuf(big, 5000));
    EXPECT_EQ(4094u, std::strlen(big));

    EXPECT_EQ(0, rilClearMsgBuf());
    EXPECT_EQ(-1, rilGetMsgBuf(big, 10));
    EXPECT_EQ(0, append_message("again"));
    EXPECT_STREQ("again\r\n", message_buffer_text());
}

}  // namespace
}  // namespace ril
