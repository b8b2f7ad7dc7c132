#include <gtest/gtest.h>

#include "graphics/graphics_services.h"
#include "kernel/host/message_buffer.h"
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

TEST_F(MessageBuffer, RepaintsTheMessageWindowAfterEachMessage)
{
    long before = invalidated_window_count();
    append_message("no window yet");
    EXPECT_EQ(before, invalidated_window_count());
    int window = 0;
    EXPECT_EQ(0, rilSetMsgWin(&window));
    append_message("a");
    append_message("b");
    EXPECT_EQ(before + 2, invalidated_window_count());
    EXPECT_EQ(0, set_RIL_message_window(nullptr));
    append_message("c");
    EXPECT_EQ(before + 2, invalidated_window_count());
}

TEST(Services, PlaceholdersFailCleanly)
{
    EXPECT_EQ(0, register_graphics_window_class(nullptr));
    EXPECT_EQ(0, register_rotator_window_class(nullptr));
}

}  // namespace
}  // namespace ril
