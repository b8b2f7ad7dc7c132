// Scales: som, som2, data, vec and abs scaling and the same-layer rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/builders/primitive_scales.h"
#include "kernel/namespace/frames.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

class Scales : public GraphicHost {
protected:
    void SetUp() override
    {
        GraphicHost::SetUp();
        make_lattice_map("m", 2, 3);  // 21 neurons: 1, 4 and 16 per layer
        g = make("g");
        ASSERT_EQ(0, init_som_graphic(sys(), "g", "m"));
        std::vector<float> values(21);
        for (size_t n = 0; n < values.size(); n++)
            values[n] = static_cast<float>(n);
        ASSERT_EQ(0, put_float_field(sys(), "f", values));
    }

    // The scale a spec of this scaling gets at a slot, or "rc N".
    std::string scale(int scaling, const char *field, const char *min_text, const char *max_text, int slot)
    {
        primitive_spec spec;
        set_spec_scaling(spec, scaling, field, min_text, max_text);
        float min = 0, max = 0;
        int r = compute_primitive_scale(sys(), *g, spec, slot, &min, &max);
        if (r)
            return "rc " + std::to_string(r) + " (" + float_text(min) + "," + float_text(max) + ")";
        float kept_min = 0, kept_max = 0;
        get_primitive_scale(spec, slot, &kept_min, &kept_max);
        EXPECT_EQ(min, kept_min);
        EXPECT_EQ(max, kept_max);
        return "(" + float_text(min) + "," + float_text(max) + ")";
    }

    graphic_structure *g = nullptr;
};

TEST_F(Scales, EachScalingFindsItsRange)
{
    ASSERT_EQ(0, put_float_field(sys(), "lo", {-2, 4}));
    ASSERT_EQ(0, create_data_frame(sys(), "fr"));
    ASSERT_EQ(0, put_float_field(sys(), "fr.a", {3, 9}));
    ASSERT_EQ(0, put_int_field(sys(), "fr.b", {-7, 1}));
    ASSERT_EQ(0, create_data_frame(sys(), "vecs"));
    ASSERT_EQ(0, put_float_field(sys(), "vecs.p", {0}));
    ASSERT_EQ(0, put_float_field(sys(), "vecs.q", {0}));
    ASSERT_EQ(0, put_float_field(sys(), "vmin", {-1, 10}));
    ASSERT_EQ(0, put_float_field(sys(), "vmax", {1, 30}));
    g->data_name = "vecs";
    make_classes("cl", std::vector<std::vector<int32_t>>(21));  // every class empty
    g->cldata_name = "cl";

    const struct {
        int scaling;
        const char *field, *min_text, *max_text;
        int slot;
        const char *want;
    } cases[] = {
        {SCALING_ABS, nullptr, "0", "0", 0, "(-1,1)"},  // an empty range widens
        {SCALING_ABS, nullptr, nullptr, nullptr, 0, "(0,1)"},
        {SCALING_ABS, nullptr, "2", "8", 5, "(2,8)"},
        {SCALING_SOM, "f", nullptr, nullptr, 1, "(1,4)"},     // the neurons of layer 1
        {SCALING_SOM, "f", nullptr, nullptr, 0, "(-1,1)"},    // one neuron: widened
        {SCALING_SOM, "f", nullptr, nullptr, 3, "(1e+32,-1e+32)"},  // no neuron on layer 3
        {SCALING_SOM, "fr", nullptr, nullptr, 1, "rc -203 (0,0)"},  // members not one per neuron
        {SCALING_SOM2, "f", nullptr, nullptr, 1, "(1e+32,-1e+32)"},  // every class empty
        {SCALING_DATA, "f", nullptr, nullptr, 0, "(0,20)"},
        {SCALING_DATA, "f", "lo", "fr", 0, "(-2,9)"},          // a frame: extreme of its members
        {SCALING_DATA, "fr", nullptr, nullptr, 0, "(-7,9)"},
        {SCALING_DATA, "nosuch", nullptr, nullptr, 0, "rc -104 (0,0)"},
        {SCALING_VEC, "q", "vmin", "vmax", 0, "(10,30)"},
        {SCALING_VEC, "r", "vmin", "vmax", 0, "rc -106 (0,0)"},
        {SCALING_VEC, "q", "lo", "f", 0, "rc -203 (0,0)"},    // one value per data field
        {7, "f", nullptr, nullptr, 0, "rc -1 (0,0)"},
        {SCALING_ABS, nullptr, "0", "1", -1, "rc -1 (0,0)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.want, scale(c.scaling, c.field, c.min_text, c.max_text, c.slot))
            << c.scaling << " " << (c.field ? c.field : "") << " slot " << c.slot;
}

// Every scaling finds the values' own extremes at any size: timestamps
// beyond the frame's start bounds of 1e10, values near the float range
// beyond the layers' start bounds of 1e32, all of them below minus those.
TEST_F(Scales, ExtremesAreTheValuesOwnAtAnySize)
{
    std::vector<float> far(21), negative(21);
    for (size_t n = 0; n < far.size(); n++) {
        far[n] = 3.0e37f + 1e35f * static_cast<float>(n);
        negative[n] = -1.70e12f - 1e9f * static_cast<float>(n);
    }
    ASSERT_EQ(0, put_float_field(sys(), "far", far));
    ASSERT_EQ(0, create_data_frame(sys(), "ms"));
    ASSERT_EQ(0, put_float_field(sys(), "ms.t", {1.701e12f, 1.70e12f}));
    ASSERT_EQ(0, put_float_field(sys(), "ms.u", {1.703e12f, 1.702e12f}));
    ASSERT_EQ(0, create_data_frame(sys(), "neg"));
    ASSERT_EQ(0, put_float_field(sys(), "neg.v", negative));
    const struct {
        int scaling;
        const char *field;
        int slot;
        const char *want;
    } cases[] = {
        {SCALING_SOM, "far", 1, "(3.01e+37,3.04e+37)"},
        {SCALING_SOM, "neg", 1, "(-1704000094208,-1.701e+12)"},
        {SCALING_DATA, "ms", 0, "(1.7e+12,1.703e+12)"},
        {SCALING_DATA, "neg", 0, "(-1.72e+12,-1.7e+12)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.want, scale(c.scaling, c.field, nullptr, nullptr, c.slot)) << c.field;
}

TEST_F(Scales, SomScalingReadsOnlyWhatTheMapHolds)
{
    ASSERT_EQ(0, put_float_field(sys(), "short", std::vector<float>(20, 1.0f)));
    ASSERT_EQ(0, put_string_field(sys(), "names", std::vector<std::optional<std::string>>(21)));
    ASSERT_EQ(0, create_data_frame(sys(), "mixed"));
    ASSERT_EQ(0, put_float_field(sys(), "mixed.a", std::vector<float>(21, 2.0f)));
    ASSERT_EQ(0, put_string_field(sys(), "mixed.s", std::vector<std::optional<std::string>>(21)));
    const struct {
        const char *field;
        const char *want;
    } cases[] = {
        {"short", "rc -203 (0,0)"},  // a single field shorter than the map
        {"names", "rc -450 (0,0)"},
        {"mixed", "(1,3)"},          // string members are skipped
        {"nosuch", "rc -104 (0,0)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.want, scale(SCALING_SOM, c.field, nullptr, nullptr, 2)) << c.field;
    g->header.som_name[0] = '\0';
    EXPECT_EQ(0u, scale(SCALING_SOM, "f", nullptr, nullptr, 2).rfind("rc -", 0));
}

TEST_F(Scales, Som2SkipsEmptyClassesOnlyWhenTheyMatchTheMap)
{
    std::vector<std::vector<int32_t>> members(21);
    members[2] = {7};
    members[3] = {8, 9};
    make_classes("cl", members);
    g->cldata_name = "cl";
    EXPECT_EQ("(2,3)", scale(SCALING_SOM2, "f", nullptr, nullptr, 1));
    members.pop_back();
    make_classes("short", members);
    g->cldata_name = "short";
    EXPECT_EQ("(1,4)", scale(SCALING_SOM2, "f", nullptr, nullptr, 1));  // no class test
}

// A placement walks the subgraphs and scales each by its layer: one
// computation per run of a layer, stored in that layer's slot.
TEST_F(Scales, PlacementsComputeOneScalePerLayer)
{
    ASSERT_EQ(0, set_axis_spec(sys(), "g", "x", SCALING_SOM, "f", nullptr, nullptr, 3));
    ASSERT_EQ(0, set_nplc_spec(sys(), "g", "x", "f"));
    g->subgraphs[20].layer = 3;  // a layer the map has no neuron on
    g->subgraphs[20].x = 0.25f;
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    primitive_spec *axis = nullptr;
    ASSERT_EQ(0, find_primitive_spec(PRIM_AXIS, "x", -1, g->specs, nullptr, &axis));
    EXPECT_EQ("type 0 name \"x\" index -1 field \"f\" min_text \"\" max_text \"\" min 0 max 0 number 3 "
              "scaling 0 text \"\" fg -1 bg -1 option 0 flags 0 scales [(-1,1) (1,4) (5,20) (1e+32,-1e+32)]",
              dump_spec(*axis));
    EXPECT_FLOAT_EQ(0.5f, g->subgraphs[0].x);
    EXPECT_FLOAT_EQ(1.0f / 3, g->subgraphs[2].x);
    EXPECT_FLOAT_EQ(0.0f, g->subgraphs[5].x);
    EXPECT_FLOAT_EQ(0.25f, g->subgraphs[20].x);  // not placed
}

}  // namespace
}  // namespace ril
