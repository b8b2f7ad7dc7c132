// The headless window layer: windows, children, places and messages.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/platform/window_layer.h"
#include "paint_surface.h"

namespace ril {
namespace {

// Creates windows through the layer's calls and compares the handles, messages and surface pixels
// that result. Windows of the class "Recorder" run a procedure that appends each message to one
// list shared by the tests, then hands it to the layer's default procedure. The fixture destroys
// leftover windows, empties that list and registers the class before each test, so message counts
// start from zero. Tests that expect a second batch of messages clear the list themselves in
// between.
struct message_seen {
    RilWindow *window;
    unsigned message;
    uintptr_t wparam;
    intptr_t lparam;
};

// Global because a window procedure is a plain function with no argument for the test's own data.
std::vector<message_seen> seen;

// Records before forwarding, so a message stands ahead of any that its default handling might
// send.
intptr_t recording_proc(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam)
{
    seen.push_back({window, message, wparam, lparam});
    return default_window_proc(window, message, wparam, lparam);
}

class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Destroying comes before the clearing, so nothing sent by a dying window can count
        // towards the test.
        destroy_all_windows();
        seen.clear();
        register_window_class("Recorder", recording_proc);
    }
    void TearDown() override { destroy_all_windows(); }
};

TEST_F(WindowLayer, WindowsLiveUntilDestroyedWithTheirChildren)
{
    EXPECT_EQ(nullptr, create_window("NoSuchClass", "t", true, 0, 0, 10, 10, nullptr, 0));
    RilWindow *top = create_window("Recorder", "Top", true, 0, 0, 100, 50, nullptr, 0);
    ASSERT_NE(nullptr, top);
    RilWindow *button = create_window("Button", "+", true, 5, 5, 20, 10, top, 7);
    RilWindow *label = create_window("Static", "0", true, 30, 5, 20, 10, button, 8);
    ASSERT_TRUE(button && label);
    EXPECT_EQ(button, get_dlg_item(top, 7));
    EXPECT_EQ(nullptr, get_dlg_item(top, 8));  // a grandchild is not an item
    set_window_text(label, "42");
    EXPECT_EQ("42", window_text(label));

    // The label hangs below the button, not directly below the top window, so its end shows that
    // destruction goes down the whole tree.
    destroy_window(top);
    EXPECT_FALSE(is_window(top));
    EXPECT_FALSE(is_window(button));
    EXPECT_FALSE(is_window(label));
    EXPECT_TRUE(all_windows().empty());
    destroy_window(top);  // unknown handles are ignored
    EXPECT_EQ(0, send_message(top, RIL_MSG_PAINT, 0, 0));
}

TEST_F(WindowLayer, TopLevelWindowsAreFoundByTheirExactTitle)
{
    RilWindow *host = create_window("Recorder", "Host", true, 0, 0, 10, 10, nullptr, 0);
    RilWindow *child = create_window("Recorder", "Inner", true, 0, 0, 10, 10, host, 0);
    EXPECT_EQ(host, find_top_level_window("Host"));
    EXPECT_EQ(nullptr, find_top_level_window("Hos"));
    EXPECT_EQ(nullptr, find_top_level_window("Inner"));
    set_parent(child, nullptr);
    EXPECT_EQ(child, find_top_level_window("Inner"));
    // The address of a local variable serves as a handle the layer never gave out; the parent must
    // stay null instead of taking it.
    int unknown = 0;
    set_parent(child, reinterpret_cast<RilWindow *>(&unknown));
    EXPECT_EQ(nullptr, child->parent);
}

TEST_F(WindowLayer, MovingDeliversSizeThenPaintOnANewSurface)
{
    RilWindow *w = create_window("Recorder", "", true, 0, 0, 40, 30, nullptr, 0);
    // The list was not cleared after the creation, so the count of two also shows that creating a
    // window sends its procedure nothing.
    move_window(w, 5, 6, 120, 80, true);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(static_cast<unsigned>(RIL_MSG_SIZE), seen[0].message);
    // Width sits in the low 16 bits and height above them: 120 + 80 * 65536 = 5243000.
    EXPECT_EQ(120 | (80 << 16), seen[0].lparam);
    EXPECT_EQ(static_cast<unsigned>(RIL_MSG_PAINT), seen[1].message);
    EXPECT_EQ(120, cairo_image_surface_get_width(window_surface(w)));
    EXPECT_EQ(80, cairo_image_surface_get_height(window_surface(w)));
    int cw = 0;
    int ch = 0;
    client_size(w, &cw, &ch);
    EXPECT_EQ(120, cw);
    EXPECT_EQ(80, ch);
    seen.clear();
    // The size is unchanged and the last argument false: the size message still comes, the paint
    // does not.
    move_window(w, 0, 0, 120, 80, false);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(static_cast<unsigned>(RIL_MSG_SIZE), seen[0].message);
}

TEST_F(WindowLayer, AClickedButtonSendsItsIdToItsParent)
{
    RilWindow *top = create_window("Recorder", "", true, 0, 0, 40, 30, nullptr, 0);
    RilWindow *button = create_window("Button", "Go", true, 0, 0, 10, 10, top, 1234);
    click_button(button);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(top, seen[0].window);
    EXPECT_EQ(static_cast<unsigned>(RIL_MSG_COMMAND), seen[0].message);
    EXPECT_EQ(1234u, seen[0].wparam);
}

// Buttons and labels paint themselves: a bordered face with their text,
// a button darker while held down, a label again when its text changes.
TEST_F(WindowLayer, ControlsPaintTheirFaceAndText)
{
    RilWindow *top = create_window("Recorder", "", true, 0, 0, 200, 100, nullptr, 0);
    RilWindow *button = create_window("Button", "+XY", true, 5, 5, 50, 20, top, 1100);
    RilWindow *label = create_window("Static", "0", true, 60, 5, 50, 20, top, 1104);
    ASSERT_TRUE(button && label);
    const rgb_colour grey{100, 100, 100};
    EXPECT_EQ(grey, surface_pixel(window_surface(button), 0, 0));  // the border
    EXPECT_EQ((rgb_colour{225, 225, 225}), surface_pixel(window_surface(button), 2, 2));
    int dark = 0;
    // Only pure black counts, so the grey border and the face add nothing.
    for (int x = 10; x < 40; x++)
        for (int y = 4; y < 16; y++)
            dark += surface_pixel(window_surface(button), x, y) == rgb_colour{0, 0, 0};
    EXPECT_GT(dark, 10);  // "+XY" in the middle
    press_button(button, true);
    EXPECT_EQ((rgb_colour{190, 190, 190}), surface_pixel(window_surface(button), 2, 2));
    press_button(button, false);
    EXPECT_EQ((rgb_colour{225, 225, 225}), surface_pixel(window_surface(button), 2, 2));
    EXPECT_TRUE(seen.empty());  // pressing alone sends nothing

    EXPECT_EQ((rgb_colour{255, 255, 255}), surface_pixel(window_surface(label), 2, 2));
    // Gives the rightmost column holding black, or 0 without any; it fetches the surface at each
    // call and so sees the repainted label.
    auto text_width = [&] {
        int right = 0;
        for (int x = 2; x < 48; x++)
            for (int y = 2; y < 18; y++)
                if (surface_pixel(window_surface(label), x, y) == rgb_colour{0, 0, 0})
                    right = x;
        return right;
    };
    const int narrow = text_width();
    set_window_text(label, "100");
    EXPECT_GT(text_width(), narrow + 5);
}

TEST_F(WindowLayer, MousePositionsKeepTheirSign)
{
    // Each negative value is paired with a positive one, so a sign leaking into the other
    // coordinate would show.
    const int cases[][2] = {{0, 0}, {399, 400}, {-3, 7}, {12, -1}};
    for (const auto &c : cases) {
        EXPECT_EQ(c[0], mouse_x(mouse_position(c[0], c[1])));
        EXPECT_EQ(c[1], mouse_y(mouse_position(c[0], c[1])));
    }
}

}  // namespace
}  // namespace ril
