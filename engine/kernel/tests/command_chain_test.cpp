#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/graphics_services.h"
#include "kernel/command_modules.h"

namespace ril {
namespace {

TEST(CommandChain, SlotsStandInExecutorOrder)
{
    const std::vector<std::string> expected = {
        "executor", "namespace", "file", "graphics", "fuzzy", "som", "data",
        "image", "method", "empty", "host", "text", "sequence", "missing_data",
        "rule", "image_analysis", "toolbox", "matrix", "remote", "control", "script"};
    ASSERT_EQ(command_chain_length, static_cast<int>(expected.size()));
    for (int i = 0; i < command_chain_length; i++)
        EXPECT_EQ(expected[i], command_chain[i].module) << "slot " << i + 1;
}

TEST(CommandChain, EmptyModuleClaimsNothing)
{
    ret_buffer *reply = nullptr;
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, empty_commands(nullptr, "anything", &reply));
    EXPECT_EQ(nullptr, reply);
}

TEST(Services, PlaceholdersFailCleanly)
{
    ImageItem *head = reinterpret_cast<ImageItem *>(1);
    EXPECT_EQ(ERR_NOT_IMPLEMENTED, get_graphic_image(nullptr, "g", &head));
    EXPECT_EQ(nullptr, head);
    EXPECT_EQ(ERR_NOT_IMPLEMENTED, render_graphic_image(nullptr, "g", "net"));
    EXPECT_EQ(ERR_NOT_IMPLEMENTED, write_graphic_postscript(nullptr, "g", "f.ps", "net", 0, 0, 500, 500, 14));
    EXPECT_EQ(0, register_graphics_window_class(nullptr));
    EXPECT_EQ(0, register_rotator_window_class(nullptr));
}

}  // namespace
}  // namespace ril
