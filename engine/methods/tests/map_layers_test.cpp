// psl and ssl on a small map read from a map file, and gps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "methods/methods_modules.h"
#include "testing/field_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;

// A map of dimension 2 with two layers: neuron 0 on layer 0, neurons 1 .. 4
// on layer 1 at lattice positions (0,0), (1,0), (0,1), (1,1). The weights of
// layer 1 lie at the corners of a square of side 2 around (1, 1): their
// spread (mean squared distance from the mean) is 2.
const char *const map_file =
    "ril_som\n"
    "somname: map\n"
    "nodes: 5\n"
    "layers: 2\n"
    "weights: 2\n"
    "dimension: 2\n"
    "begin_weight_info\n"
    "0 u\n"
    "1 v\n"
    "end_of_weight_info\n"
    "neurons:\n"
    "neuron: 0 0 1 1\n"
    "neuron: 1 1 0 0\n"
    "neuron: 2 1 2 0\n"
    "neuron: 3 1 0 2\n"
    "neuron: 4 1 2 2\n"
    "end_of_neurons\n"
    "end_of_ril_som\n";

class MapLayers : public FieldHost {
protected:
    MapLayers() : FieldHost(method_commands, 0) {}

    void SetUp() override
    {
        FieldHost::SetUp();
        const std::string file = dir_.write("map.som", map_file);
        ASSERT_EQ(0, KernelHost::run("load " + file).result);
        ASSERT_TRUE(exists("map"));
        ASSERT_TRUE(exists("map_W"));
    }

    ScratchDir dir_;
};

TEST_F(MapLayers, PslGivesTheLayersWeightsAndItsGridScaledToTheirSpread)
{
    ASSERT_EQ(0, run("psl -s map -l 1 -wout W -dout G"));
    EXPECT_EQ((texts{"0", "1"}), members_of("W"));
    EXPECT_EQ((floats{0, 2, 0, 2}), floats_at("W.0"));
    EXPECT_EQ((floats{0, 0, 2, 2}), floats_at("W.1"));
    EXPECT_EQ((texts{"0", "1"}), members_of("G"));
    EXPECT_EQ((floats{-2, 2, -2, 2}), floats_at("G.0"));
    EXPECT_EQ((floats{-2, -2, 2, 2}), floats_at("G.1"));
    // A coordinate beyond the map's dimension has no spread: it stays 0.
    ASSERT_EQ(0, run("psl -s map -l 1 -dout G3 -dim 3"));
    EXPECT_EQ((floats{-2, -2, 2, 2}), floats_at("G3.1"));
    EXPECT_EQ((floats{0, 0, 0, 0}), floats_at("G3.2"));
    EXPECT_FALSE(exists("W3"));
    // One neuron: nothing to spread over.
    ASSERT_EQ(0, run("psl -s map -l 0 -dout G0 -wout W0"));
    EXPECT_EQ((floats{0}), floats_at("G0.0"));
    EXPECT_EQ((floats{1}), floats_at("W0.1"));
}

TEST_F(MapLayers, PslRefusals)
{
    add_floats("", "field", {1});
    EXPECT_EQ(-3, run("psl -s map -l 1"));        // neither -wout nor -dout
    EXPECT_EQ(-3, run("psl -s map -dout G"));     // no layer
    EXPECT_EQ(-3, run("psl -s map -l 2 -dout G"));  // a layer the map lacks
    EXPECT_EQ(-104, run("psl -s none -l 1 -dout G"));
    EXPECT_EQ(-118, run("psl -s field -l 1 -dout G"));
    // A weight frame replaced by a shorter one is not read past its end.
    ASSERT_EQ(0, remove_path(sys(), "map_W"));
    EXPECT_EQ(-104, run("psl -s map -l 1 -dout G"));
    add_floats("map_W", "u", {1, 2, 3});
    add_floats("map_W", "v", {1, 2, 3});
    EXPECT_EQ(-203, run("psl -s map -l 1 -dout G"));
    EXPECT_FALSE(exists("G"));
}

TEST_F(MapLayers, SslSetsTheLayersRecordsOfANewTarget)
{
    add_ints("S", "a", {1, 2, 3, 4});
    add_floats("S", "b", {0.5f, 1.5f, 2.5f, 3.5f});
    ASSERT_EQ(0, run("ssl -s map -sset S -sout T -l 1"));
    EXPECT_EQ((texts{"0", "1"}), members_of("T"));
    EXPECT_EQ((floats{0, 1, 2, 3, 4}), floats_at("T.0"));
    EXPECT_EQ((floats{0, 0.5f, 1.5f, 2.5f, 3.5f}), floats_at("T.1"));
    // Into the same target again: layer 0 from a one-record source.
    add_floats("R", "a", {9});
    add_floats("R", "b", {8});
    ASSERT_EQ(0, run("ssl -s map -sset R -sout T -l 0"));
    EXPECT_EQ((floats{9, 1, 2, 3, 4}), floats_at("T.0"));
}

TEST_F(MapLayers, SslRefusals)
{
    add_floats("S", "a", {1, 2, 3});
    add_floats("", "plain", {1, 2, 3, 4});
    ASSERT_EQ(0, create_data_frame(sys(), "Empty"));
    add_floats("Four", "a", {1, 2, 3, 4});
    add_floats("Narrow", "a", {0, 0, 0, 0, 0});
    add_floats("Narrow", "b", {0, 0, 0, 0, 0});
    add_floats("Short", "0", {0, 0, 0, 0});
    add_ints("Ints", "0", {0, 0, 0, 0, 0});
    struct refusal {
        const char *line;
        int code;
        const char *made;  // a target the refusal may leave, or ""
    };
    const refusal cases[] = {
        {"ssl -s map -sset S -sout T", -3, ""},
        {"ssl -s map -sset S -l 1", -3, ""},
        {"ssl -s map -sset S -sout T -l 1", -3, "T"},  // three records for four neurons
        {"ssl -s none -sset Four -sout U -l 1", -104, ""},
        {"ssl -s map -sset plain -sout U -l 1", -118, ""},
        {"ssl -s map -sset none -sout U -l 1", -104, ""},
        {"ssl -s map -sset Empty -sout U -l 1", -210, ""},
        {"ssl -s map -sset Four -sout Narrow -l 1", -203, "Narrow"},  // two fields for one
        {"ssl -s map -sset Four -sout Short -l 1", -203, "Short"},    // four records for five neurons
        {"ssl -s map -sset Four -sout Ints -l 1", -209, "Ints"},
        {"ssl -s map -sset Four -sout plain -l 1", -203, "plain"},
    };
    for (const refusal &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_FALSE(exists("U")) << c.line;
    }
    EXPECT_EQ((floats{0, 0, 0, 0, 0}), floats_at("Narrow.a"));
    EXPECT_EQ((ints{0, 0, 0, 0, 0}), ints_at("Ints.0"));
}

class FieldRanges : public FieldHost {
protected:
    FieldRanges() : FieldHost(method_commands, 0) {}
};

TEST_F(FieldRanges, GpsCopiesARangeOfItems)
{
    add_ints("", "f", {10, 11, 12, 13, 14});
    add_strings("", "s", {"a", "b", std::nullopt});
    ASSERT_EQ(0, run("gps -f f -fout g -start 2 -nof 3"));
    EXPECT_EQ((ints{12, 13, 14}), ints_at("g"));
    ASSERT_EQ(0, run("gps -f f -fout h -start 1 -end 3"));
    EXPECT_EQ((ints{11, 12, 13}), ints_at("h"));
    ASSERT_EQ(0, run("gps -f s -fout t -start 1 -nof 2"));
    ASSERT_EQ(0, set_string_item(sys(), "s", 1, "changed"));
    EXPECT_EQ((texts{"b", "(null)"}), strings_at("t"));
    clear_printed();
    EXPECT_EQ(-3, run("gps -f f -fout u -start 2 -nof 4"));
    EXPECT_EQ("Input field has 5 items and requested was 4. ", printed_text());
}

TEST_F(FieldRanges, GpsRefusals)
{
    add_ints("", "f", {10, 11, 12, 13, 14});
    add_ints("F", "a", {1, 2});
    struct refusal {
        const char *line;
        int code;
    };
    const refusal cases[] = {
        {"gps -f f -fout u -start 1 -end 3 -nof 3", -3},  // both
        {"gps -f f -fout u -start 1", -3},                // neither
        {"gps -f f -fout u -start 3 -end 2", -3},         // nothing to copy
        {"gps -f f -fout u -start 0 -nof 0", -3},
        {"gps -f f -fout u -nof 1", -3},
        {"gps -f f -start 0 -nof 1", -3},
        {"gps -f f -fout u -start 2147483647 -nof 2147483647", -3},  // the end lies beyond 32 bits
        {"gps -f F -fout u -start 0 -nof 1", -3},        // a frame is no field
        {"gps -f none -fout u -start 0 -nof 1", -104},
        {"gps -f f -fout f -start 0 -nof 1", -100},
    };
    for (const refusal &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_FALSE(exists("u")) << c.line;
    }
}

}  // namespace
}  // namespace ril
