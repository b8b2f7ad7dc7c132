/*
 * Checks that each appended message invalidates the current message window once, and that the
 * graphics and rotator window classes can be found by name once registered.
 */
#include <gtest/gtest.h>

#include "graphics/structures/graphics_services.h"
#include "graphics/platform/window_layer.h"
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
        // Dropped before the windows are destroyed, so the message buffer never holds a pointer to
        // a destroyed window.
        set_message_window(nullptr);
        destroy_all_windows();
    }
};

TEST_F(MessageBuffer, RepaintsTheMessageWindowAfterEachMessage)
{
    // The fixture does not reset this count, so the checks are relative: messages a and b give
    // before + 2, and c adds nothing once the window is unset.
    long before = invalidated_window_count();
    append_message("no window yet");
    EXPECT_EQ(before, invalidated_window_count());
    RilWindow *window = create_window("Static", "messages", true, 0, 0, 100, 40, nullptr, 0);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(0, rilSetMsgWin(window));
    append_message("a");
    append_message("b");
    EXPECT_EQ(before + 2, invalidated_window_count());
    EXPECT_EQ(0, set_RIL_message_window(nullptr));
    append_message("c");
    EXPECT_EQ(before + 2, invalidated_window_count());
}

TEST_F(MessageBuffer, AHandleThatIsNoWindowIsNotRepainted)
{
    long before = invalidated_window_count();
    int not_a_window = 0;
    // Setting the handle still answers 0; it is the append that must leave a non-window alone.
    EXPECT_EQ(0, rilSetMsgWin(&not_a_window));
    append_message("a");
    EXPECT_EQ(before, invalidated_window_count());
}

TEST(Services, TheWindowClassesAreRegistered)
{
    EXPECT_EQ(0, register_graphics_window_class(nullptr));
    EXPECT_EQ(0, register_rotator_window_class(nullptr));
    EXPECT_TRUE(window_class_exists("GrWindow"));
    EXPECT_TRUE(window_class_exists("Rotator"));
}

}  // namespace
}  // namespace ril
