// The lattice tools: "somlayer", "somindex", "smhsom", "calcumat",
// "somproj", "somgrid" and "somsprd".
//
// Numbers on a 3-layer D = 2 map: layer 1 holds 1 (0,0), 2 (1,0), 3 (0,1),
// 4 (1,1); layer 2 starts at 5, and (1,1) is 8, (1,0) 6, (0,1) 7, (2,1) 11,
// (1,2) 14, (3,0) 10.
#include "som/tests/som_commands_fixture.h"

#include <cmath>
#include <limits>

#include "som/map/som_file.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

class SomLatticeTools : public SomCommands {
protected:
    void built_map(const char *name = "m", int layers = 3) { ASSERT_EQ(0, code(std::string("som build -sout ") + name + " -l " + std::to_string(layers))); }
};

TEST_F(SomLatticeTools, LayersAndCoordinates)
{
    built_map();
    ASSERT_EQ(0, code("somlayer -s m -fout lay"));
    ints layers{0, 1, 1, 1, 1};
    layers.resize(21, 2);
    EXPECT_EQ(layers, int_values("lay"));

    ASSERT_EQ(0, code("somindex -dout idx -s m"));
    EXPECT_EQ((std::vector<std::string>{"index", "0", "1"}), field_names("idx"));
    EXPECT_EQ(range(0, 21), int_values("idx.index"));
    EXPECT_EQ(1, int_values("idx.0")[6]);
    EXPECT_EQ(0, int_values("idx.1")[6]);
    EXPECT_EQ((ints{1, 1}), (ints{int_values("idx.0")[8], int_values("idx.1")[8]}));

    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"somlayer", ERR_BAD_PARAMETERS},
        {"somlayer -s m", ERR_BAD_PARAMETERS},
        {"somlayer -s m -fout", ERR_BAD_PARAMETERS},
        {"somlayer -s m -fout x -dout y", ERR_BAD_PARAMETERS},
        {"somlayer -s nomap -fout x", ERR_NOT_FOUND},
        {"somlayer -s m -fout lay", ERR_ENTRY_EXISTS},
        {"somindex", ERR_BAD_PARAMETERS},
        {"somindex -s m", ERR_BAD_PARAMETERS},
        {"somindex -s m -fout x", ERR_BAD_PARAMETERS},
        {"somindex -s m -dout idx", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, code(c.line)) << c.line;
}

TEST_F(SomLatticeTools, SmoothingAveragesOverInRangeNeighbours)
{
    built_map();
    floats spike(21, 0.0f);
    spike[8] = 1.0f;
    add_field("v", "x", spike, true);  // an int field: smoothed as floats
    ASSERT_EQ(0, code("smhsom -s m -d v -dout once -max 1"));
    EXPECT_EQ(1, count_printed(" smooth: Iteration 1"));
    floats expected(21, 0.0f);
    expected[8] = 1.0f / 5;    // itself and four neighbours
    expected[6] = 1.0f / 4;    // (1,0): three neighbours
    expected[7] = 1.0f / 4;    // (0,1)
    expected[11] = 1.0f / 5;   // (2,1)
    expected[14] = 1.0f / 5;   // (1,2)
    EXPECT_EQ(expected, float_values("once.x"));
    EXPECT_EQ(TYPE_INT, entry("v.x")->type);  // the source stays as it was

    // The default of 50 iterations, in place.
    ASSERT_EQ(0, code("smhsom -s m -d once -dout once"));
    EXPECT_EQ(50, count_printed(" smooth: Iteration "));
    EXPECT_EQ(1, count_printed(" smooth: Iteration 50"));

    // Neurons with hits keep their values; 0 iterations only convert.
    add_field("hits", "h", floats(21, 1.0f), true);
    ASSERT_EQ(0, code("smhsom -s m -d v -dout kept -hits hits.h -max 3"));
    EXPECT_EQ(spike, float_values("kept.x"));
    ASSERT_EQ(0, code("smhsom -s m -d v -dout converted -max 0"));
    EXPECT_EQ(0, count_printed(" smooth: "));
    EXPECT_EQ(spike, float_values("converted.x"));

    // A hits field may belong to the frame being smoothed.
    add_field("own", "x", spike);
    add_field("own", "h", floats(21, 0.0f), true);
    ASSERT_EQ(0, code("smhsom -s m -d own -dout own -hits own.h -max 1"));
    EXPECT_EQ(expected, float_values("own.x"));

    add_field("short", "x", floats(20, 0.0f));
    add_field("hits20", "h", floats(20, 1.0f), true);
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"smhsom -s m -d v", ERR_BAD_PARAMETERS},
        {"smhsom -s m -d v -dout o -max x", ERR_BAD_PARAMETERS},
        {"smhsom -s m -d v -dout o -hits", ERR_BAD_PARAMETERS},
        {"smhsom -s m -d short -dout o", ERR_LENGTH_MISMATCH},
        {"smhsom -s m -d v -dout o -hits hits20.h", ERR_LENGTH_MISMATCH},
        {"smhsom -s m -d v -dout o -hits once.x", ERR_TYPE_OR_USAGE},
        {"smhsom -s m -d v -dout once", ERR_ENTRY_EXISTS},
        {"smhsom -s nomap -d v -dout o", ERR_NOT_FOUND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, code(c.line)) << c.line;
}

TEST_F(SomLatticeTools, UMatrix)
{
    built_map();
    floats number(21);
    for (int n = 0; n < 21; n++)
        number[static_cast<size_t>(n)] = static_cast<float>(n);
    add_field("p", "a", number);
    add_field("p", "b", floats(21, 0.0f));
    ASSERT_EQ(0, code("calcumat -d p -s m -umat u"));
    EXPECT_EQ((std::vector<std::string>{"d_0_0", "d_0_1", "d_1_0", "d_1_1"}), field_names("u.data"));
    // (1,1) = 8 against (2,1) = 11, (0,1) = 7, (1,2) = 14 and (1,0) = 6.
    EXPECT_EQ(3.0f, float_values("u.data.d_0_0")[8]);
    EXPECT_EQ(1.0f, float_values("u.data.d_0_1")[8]);
    EXPECT_EQ(6.0f, float_values("u.data.d_1_0")[8]);
    EXPECT_EQ(2.0f, float_values("u.data.d_1_1")[8]);
    EXPECT_EQ(0.0f, float_values("u.data.d_0_0")[10]);  // (3,0) on the upper border of axis 0
    EXPECT_EQ(0.0f, float_values("u.data.d_0_0")[0]);   // the root has no neighbour
    const floats min = float_values("u.dminmax.min");
    const floats max = float_values("u.dminmax.max");
    EXPECT_EQ((floats{1e12f, 1.0f, 1.0f}), min);
    EXPECT_EQ((floats{-1e12f, 2.0f, 6.0f}), max);

    // A second run replaces both frames.
    add_field("q", "a", floats(21, 0.0f));
    ASSERT_EQ(0, code("calcumat -d q -s m -umat u"));
    EXPECT_EQ(floats(21, 0.0f), float_values("u.data.d_1_0"));
    EXPECT_EQ((floats{1e12f, 0.0f, 0.0f}), float_values("u.dminmax.min"));

    // The data may be the very frame being replaced: its fresh copy holds no records.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, code("calcumat -d u.data -s m -umat u"));

    // Distances beyond the start bound of 1e12 (timestamps 1e12 apart per
    // neuron) are a layer's own minimum.
    floats stamps(21);
    for (int n = 0; n < 21; n++)
        stamps[static_cast<size_t>(n)] = 1.7e12f * static_cast<float>(n);
    add_field("ms", "a", stamps);
    ASSERT_EQ(0, code("calcumat -d ms -s m -umat w"));
    const floats far = float_values("w.dminmax.min");
    ASSERT_EQ(3u, far.size());
    EXPECT_EQ(1e12f, far[0]);  // the root: no distance
    EXPECT_NEAR(1.7e12f, far[1], 1e6f);
    EXPECT_NEAR(1.7e12f, far[2], 1e6f);

    add_field("short", "a", floats(20, 0.0f));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, code("calcumat -d short -s m -umat v"));
    EXPECT_EQ(ERR_NOT_FOUND, code("calcumat -d p -s nomap -umat v"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, code("calcumat -d p -s m"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, code("calcumat -d p -s m -umat v -w p"));
}

TEST_F(SomLatticeTools, ProjectionBetweenNeighbours)
{
    built_map();
    floats w(21, 0.0f);
    w[0] = 5.0f;
    w[9] = 10.0f;  // (2,0), the upper neighbour of 6 = (1,0) on axis 0
    add_field("w", "x", w);
    add_field("d", "x", {2, 9, 5});
    ASSERT_EQ(0, create_cldata_classes(sys(), "c", 21, "neuron_", nullptr, nullptr));
    set_class("c.neuron_0", {0, 1, 2});
    set_class("c.neuron_1", {0, 1, 2});
    set_class("c.neuron_6", {0, 1});  // record 2 has no neuron on layer 2
    ASSERT_EQ(0, code("somproj -s m -w w -d d -c c -dout p"));
    EXPECT_EQ((std::vector<std::string>{"0_0", "0_1", "1_0", "1_1", "2_0", "2_1"}), field_names("p"));
    // The root is its own neighbour: equal sums give 0, two zero sums -1.01.
    EXPECT_EQ((floats{0.0f, 0.0f, -1.01f}), float_values("p.0_0"));
    // On a 2 x 2 layer both neighbours are the same neuron.
    EXPECT_EQ((floats{0.0f, 0.0f, 0.0f}), float_values("p.1_0"));
    // 6 = (1,0) between 5 (weight 0) and 9 (weight 10): x = 2 leans low, 9 high.
    const floats layer2 = float_values("p.2_0");
    EXPECT_FLOAT_EQ(-(1.0f - 2.0f / 8.0f), layer2[0]);
    EXPECT_FLOAT_EQ(1.0f - 1.0f / 9.0f, layer2[1]);
    EXPECT_EQ(0.0f, layer2[2]);
    EXPECT_EQ((floats{0.0f, 0.0f, 0.0f}), float_values("p.2_1"));  // on the lower border of axis 1

    add_field("w2", "x", w);
    add_field("w2", "y", w);
    add_field("wshort", "x", floats(20, 0.0f));
    ASSERT_EQ(0, create_cldata_classes(sys(), "c20", 20, "neuron_", nullptr, nullptr));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"somproj -s m -d d -c c -dout o", ERR_NOT_FOUND},  // a built map has no "m_W"
        {"somproj -s m -w w2 -d d -c c -dout o", ERR_LENGTH_MISMATCH},
        {"somproj -s m -w wshort -d d -c c -dout o", ERR_LENGTH_MISMATCH},
        {"somproj -s m -w w -d d -c c20 -dout o", ERR_LENGTH_MISMATCH},
        {"somproj -s m -w w -d d -c c -dout p", ERR_ENTRY_EXISTS},
        {"somproj -s m -w w -d d -c c", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, code(c.line)) << c.line;
        EXPECT_FALSE(exists("o"));
    }

    // A trained map brings its own weight frame; every record has a neuron on every layer.
    add_rows("train", 1, clustered(30, 1));
    ASSERT_EQ(0, code("somtr -d train -sout t -cout tc -top"));
    ASSERT_EQ(0, code("somproj -s t -d train -c tc -dout tp"));
    for (const std::string &f : field_names("tp"))
        for (float v : float_values("tp." + f))
            EXPECT_TRUE((v >= -1.0f && v <= 1.0f) || v == -1.01f) << f;
}

TEST_F(SomLatticeTools, GridsScaleCoordinatesIntoRanges)
{
    built_map();
    ASSERT_EQ(0, code("somgrid -s m -sca lin -min 0 -max 1 -dim 0 -fout g"));
    const floats g = float_values("g");
    ASSERT_EQ(21u, g.size());
    EXPECT_EQ(0.5f, g[0]);
    EXPECT_EQ((floats{0, 1, 0, 1}), floats(g.begin() + 1, g.begin() + 5));
    EXPECT_EQ(1.0f / 3.0f, g[6]);   // (1,0)
    EXPECT_EQ(2.0f / 3.0f, g[11]);  // (2,1)
    EXPECT_EQ(1.0f, g[10]);         // (3,0)
    ASSERT_EQ(0, code("somgrid -s m -sca lin -min 0 -max 1 -dim 2 -fout mid"));
    EXPECT_EQ(floats(21, 0.5f), float_values("mid"));
    ASSERT_EQ(0, code("somgrid -s m -sca lin -min -2 -max 2 -dim 1 -dout gf"));
    EXPECT_EQ(-2.0f, float_values("gf.f0")[6]);   // (1,0): row 0 of axis 1
    EXPECT_FLOAT_EQ(-2.0f + 4.0f * 2.0f / 3.0f, float_values("gf.f0")[14]);  // (1,2)

    // One field per data field, named like it; "vec" gives field k range k.
    add_field("data", "a", {0});
    add_field("data", "b", {0});
    add_field("mins", "v", {0, 10}, true);
    add_field("maxs", "v", {1, 20});
    ASSERT_EQ(0, code("somgrid -s m -sca vec -min mins.v -max maxs.v -d data -dout vg"));
    EXPECT_EQ(0.5f, float_values("vg.a")[0]);
    EXPECT_EQ(15.0f, float_values("vg.b")[0]);
    EXPECT_EQ(20.0f, float_values("vg.b")[2]);

    add_strings("names", "s", {"x", "y"}, USAGE_DATA);
    add_field("three", "v", {1, 2, 3});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"somgrid -s m -min 0 -max 1", ERR_BAD_PARAMETERS},
        {"somgrid -s m -sca lin -min 0 -max 1 -dim -1", ERR_BAD_PARAMETERS},
        {"somgrid -s m -sca lin -min 0 -max 1 -dim 1.5", ERR_BAD_PARAMETERS},
        {"somgrid -s m -sca vec -min names.s -max maxs.v", ERR_DATA_TYPES},
        {"somgrid -s m -sca vec -min mins.v -max three.v", ERR_LENGTH_MISMATCH},
        {"somgrid -s m -sca vec -min three.v -max three.v -d data", ERR_LENGTH_MISMATCH},
        {"somgrid -s m -sca vec -min nothing -max maxs.v", ERR_NOT_FOUND},
        {"somgrid -s m -sca lin -min 0 -max 1 -fout g", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, code(c.line)) << c.line;
}

// The scan the heap of "somsprd" stands for: every step takes, over the
// classes in order, their members in order and each member's neighbour slots
// in order, the first pair of the smallest distance.
class_lists spread_by_scan(const som_tree &tree, const floats &w, class_lists cls)
{
    std::vector<char> mark(static_cast<size_t>(tree.total), 0);
    for (const ints &c : cls)
        for (int32_t t : c)
            mark[static_cast<size_t>(t)] = 1;
    for (;;) {
        bool found = false;
        float best = 0.0f;
        size_t best_class = 0;
        int32_t best_neuron = 0;
        for (size_t c = 0; c < cls.size(); c++)
            for (size_t p = 0; p < cls[c].size(); p++) {
                const som_neuron &t = tree.neurons[static_cast<size_t>(cls[c][p])];
                for (int s = 0; s < t.neighbour_count; s++) {
                    const int32_t m = t.neighbours[s];
                    if (m < 0 || mark[static_cast<size_t>(m)])
                        continue;
                    const float d = std::fabs(w[static_cast<size_t>(cls[c][p])] - w[static_cast<size_t>(m)]);
                    if (!found || d < best) {
                        found = true;
                        best = d;
                        best_class = c;
                        best_neuron = m;
                    }
                }
            }
        if (!found)
            return cls;
        cls[best_class].push_back(best_neuron);
        mark[static_cast<size_t>(best_neuron)] = 1;
    }
}

TEST_F(SomLatticeTools, SpreadingTakesTheNearestNeighbourFirst)
{
    built_map("m", 4);  // 85 neurons; layer 3 is 8 x 8 from 21
    floats w(85);
    for (int n = 0; n < 85; n++)
        w[static_cast<size_t>(n)] = static_cast<float>((n * 7) % 5);  // many ties
    add_field("w", "x", w);
    ASSERT_EQ(0, create_cldata_classes(sys(), "seeds", 3, "class", nullptr, nullptr));
    set_class("seeds.class0", {21});  // a corner of layer 3
    set_class("seeds.class1", {84, 3});  // the opposite corner and one of layer 1
    ASSERT_EQ(0, code("somsprd -s m -w w -c seeds -cout grown"));
    const class_lists grown = classes("grown");
    EXPECT_EQ((std::vector<std::string>{"class0", "class1", "class2"}), class_names("grown"));
    const som_tree &tree = *map("m")->training->tree;
    EXPECT_EQ(spread_by_scan(tree, w, {{21}, {84, 3}, {}}), grown);

    // Every neuron of layers 1 and 3 ends in exactly one class; marks say so.
    ints all;
    for (const ints &c : grown)
        all.insert(all.end(), c.begin(), c.end());
    std::sort(all.begin(), all.end());
    ints expected = range(1, 5);
    for (int n = 21; n < 85; n++)  // layer 3 (a push per neuron: GCC's -O3 misreads an insert of a range here)
        expected.push_back(n);
    EXPECT_EQ(expected, all);
    EXPECT_EQ(0.0f, tree.neurons[0].mark);
    EXPECT_EQ(0.0f, tree.neurons[5].mark);
    EXPECT_EQ(1.0f, tree.neurons[30].mark);
    EXPECT_EQ((ints{21}), classes("seeds")[0]);  // the source stays

    // Two one-neuron classes on a 4 x 4 layer share it out.
    built_map("small");
    add_field("w16", "x", floats(21, 1.0f));
    ASSERT_EQ(0, create_cldata_classes(sys(), "two", 2, "c", nullptr, nullptr));
    set_class("two.c0", {5});
    set_class("two.c1", {20});
    ASSERT_EQ(0, code("somsprd -s small -w w16 -c two -cout shared"));
    const class_lists shared = classes("shared");
    all.assign(shared[0].begin(), shared[0].end());
    all.insert(all.end(), shared[1].begin(), shared[1].end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(range(5, 21), all);
}

TEST_F(SomLatticeTools, SpreadingNeedsLiveNeighbourLinksAndValidNeurons)
{
    add_rows("data", 1, clustered(40, 1));
    ASSERT_EQ(0, code("som -d data -sout trained"));
    ASSERT_EQ(0, code("som -d data -sout stepwise -stop 2"));
    built_map();
    add_field("w", "x", floats(21, 0.0f));
    add_field("wshort", "x", floats(20, 0.0f));
    ScratchDir dir;
    ASSERT_EQ(0, write_som_file(sys(), dir.file("t.som").c_str(), "trained"));
    ASSERT_EQ(0, read_som_file(sys(), dir.file("t.som").c_str(), "fromfile"));
    ASSERT_EQ(0, create_cldata_classes(sys(), "ok", 1, "c", nullptr, nullptr));
    set_class("ok.c0", {20});
    ASSERT_EQ(0, create_cldata_classes(sys(), "bad", 1, "c", nullptr, nullptr));
    set_class("bad.c0", {21});
    ASSERT_EQ(0, create_cldata_classes(sys(), "negative", 1, "c", nullptr, nullptr));
    set_class("negative.c0", {-1});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"somsprd -s trained -w w -c ok -cout o", ERR_SOM_NO_RECORD},
        {"somsprd -s fromfile -w w -c ok -cout o", ERR_SOM_NO_RECORD},
        {"somsprd -s m -w wshort -c ok -cout o", ERR_LENGTH_MISMATCH},
        {"somsprd -s m -w w -c bad -cout o", -208},
        {"somsprd -s m -w w -c negative -cout o", -208},
        {"somsprd -s m -w w -c nothing -cout o", ERR_NOT_FOUND},
        {"somsprd -s m -w w -c ok", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, code(c.line)) << c.line;
        EXPECT_FALSE(exists("o"));
    }
    EXPECT_EQ(0, code("somsprd -s stepwise -w w -c ok -cout o"));
    EXPECT_EQ(16u, classes("o")[0].size());
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("somsprd -s m -w w -c ok -cout o"));
}

}  // namespace
}  // namespace ril
