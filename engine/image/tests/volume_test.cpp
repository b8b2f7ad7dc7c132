// Volumes: slices in layer order, the consistency rule and members that are
// not im images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/core/im_image.h"
#include "image/image_modules.h"
#include "image/tests/volume_slices.h"
#include "image/volumes/volume.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// Builds frames of small blank images in the host's namespace and reads them back as volumes,
// checking depth, size, slice order and error codes. Each test first fills a frame through
// make_volume, then links further members by hand where a case needs them. Reading and checking
// are separate steps: read_volume accepts a set of slices that check_consistent_volume then
// refuses, and read_consistent_volume covers both.
class Volume : public FieldHost {
protected:
    Volume() : FieldHost(toolbox_commands, 0) {}

    // A frame `name` of 8-bit slices, one per layer index given, in that order.
    void make_volume(const char *name, const std::vector<int32_t> &layers, int32_t width = 2, int32_t height = 2)
    {
        std::vector<test_slice> slices;
        for (int32_t layer : layers)
            slices.push_back({layer, filled_rows(width, height, 0)});
        add_volume(sys(), name, slices);
    }
};

TEST_F(Volume, SlicesAreOrderedByLayerIndex)
{
    // Member v_s0 carries layer 2, so slices left in link order would fail at z = 0.
    make_volume("v", {2, 0, 1});
    im_volume v;
    ASSERT_EQ(0, read_consistent_volume(sys(), "v", &v));
    ASSERT_EQ(3, v.depth);
    EXPECT_EQ(2, v.width);
    EXPECT_EQ(2, v.height);
    for (int32_t z = 0; z < 3; z++)
        EXPECT_EQ(z, v.slices[static_cast<size_t>(z)]->layer_index);
}

TEST_F(Volume, ConsistencyNeedsLayersZeroToDepthAndOneSize)
{
    im_volume v;
    // Three slices need layers 0 to 2; layer 3 in the last place breaks the rule.
    make_volume("gap", {0, 1, 3});
    ASSERT_EQ(0, read_volume(sys(), "gap", &v));
    EXPECT_EQ(ERR_BAD_PARAMETERS, check_consistent_volume(v));

    make_volume("sizes", {0, 1});
    // Layer 2 continues 0 and 1, so only the width, 3 against 2, is at odds.
    im_image *wide = im_create(IM_PACKED, 8, 3, 2, 0, 0, 2);
    ASSERT_TRUE(wide);
    ASSERT_EQ(0, im_register(sys(), "wide", wide));
    ASSERT_EQ(0, link_into_frame(sys(), "sizes", 0, 0, "wide"));
    ASSERT_EQ(0, read_volume(sys(), "sizes", &v));
    EXPECT_EQ(3, v.depth);
    EXPECT_EQ(ERR_BAD_PARAMETERS, check_consistent_volume(v));

    make_volume("empty", {});
    // v still holds three slices here, so depth 0 also shows that a read replaces earlier
    // contents.
    ASSERT_EQ(0, read_consistent_volume(sys(), "empty", &v));
    EXPECT_EQ(0, v.depth);
}

TEST_F(Volume, MembersMustBeImImagesAndTheFrameMustExist)
{
    make_volume("mixed", {0});
    ASSERT_EQ(0, create_frame_path(sys(), "d", USAGE_VDATA));
    ASSERT_EQ(0, insert_zeroed_field(sys(), "d", "f", TYPE_INT, 1));
    ASSERT_EQ(0, link_into_frame(sys(), "mixed", 0, 0, "d.f"));
    im_volume v;
    EXPECT_EQ(ERR_BAD_PARAMETERS, read_volume(sys(), "mixed", &v));
    EXPECT_EQ(-104, read_volume(sys(), "none", &v));
    // This name exists but is an image rather than a frame, hence a different code from the
    // missing name above.
    EXPECT_EQ(-118, read_volume(sys(), "mixed_s0", &v));
}

}  // namespace
}  // namespace ril
