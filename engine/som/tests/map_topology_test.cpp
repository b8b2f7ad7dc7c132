// The map-topology words of the sequence module: "somtcmp", "somcln",
// "grpumat" and "somcoord".
//
// Numbers on a 3-layer D = 2 map: layer 1 holds 1 (0,0), 2 (1,0), 3 (0,1),
// 4 (1,1); layer 2 holds 5 .. 20, the sons of n being 4n + 1 .. 4n + 4.
// Neighbour slots: 0 is +1 on axis 0, 1 is -1 on axis 0, 2 and 3 the same
// on axis 1.
#include "som/tests/som_commands_fixture.h"

#include <cmath>
#include <limits>
#include <queue>

#include "som/apply/classify.h"
#include "som/map/lattice.h"
#include "som/map/som_file.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// Builds maps by command and holds the values the tests compare with: dijkstra is a second way to
// the path lengths, taking its steps from lattice_neighbours, so it can confirm the results of
// somtcmp.
class MapTopology : public SomCommands {
protected:
    void built_map(const char *name = "m", int layers = 3)
    {
        // A failing ASSERT leaves only this helper, not the calling test. No D is given; the tests
        // count on 2.
        ASSERT_EQ(0, code(std::string("som build -sout ") + name + " -l " + std::to_string(layers)));
    }

    // Per neuron of a 3-layer D = 2 map: 10 x its coordinate on `axis`.
    static floats coordinate_weights(int axis)
    {
        floats out;
        // Element 0 of the coordinates is the layer, hence the + 1. Neuron 7 decodes to {2, 0, 1},
        // so it gives 0 for axis 0 and 10 for axis 1.
        for (int32_t n = 0; n < 21; n++)
            out.push_back(10.0f * static_cast<float>(lattice_index_to_coords(2, n)[static_cast<size_t>(axis) + 1]));
        return out;
    }

    // Shortest path lengths over the lattice of `layer` with steps |a_q - a_m|.
    static std::vector<double> dijkstra(const floats &a, int layer, int32_t start)
    {
        // The vector of best distances is indexed by offset within the layer, while the weights
        // and the queue use numbers of the whole map; this first number converts between them.
        const int32_t first = som_layer_first(2, layer);
        const int32_t size = som_layer_size(2, layer);
        std::vector<double> best(static_cast<size_t>(size), std::numeric_limits<double>::infinity());
        using item = std::pair<double, int32_t>;
        // std::greater turns the queue into a min-heap, so the nearest open neuron comes out
        // first; the default would give the farthest.
        std::priority_queue<item, std::vector<item>, std::greater<item>> open;
        best[static_cast<size_t>(start - first)] = 0.0;
        open.push({0.0, start});
        while (!open.empty()) {
            const auto [d, q] = open.top();
            open.pop();
            // A neuron is pushed again when a shorter way to it is found, so older entries with a
            // longer distance are dropped here.
            if (d > best[static_cast<size_t>(q - first)])
                continue;
            std::vector<int32_t> around;
            EXPECT_EQ(0, lattice_neighbours(q, layer, 2, nullptr, around));
            for (const int32_t m : around) {
                const double step = std::fabs(static_cast<double>(a[static_cast<size_t>(q)]) - a[static_cast<size_t>(m)]);
                // The strict comparison ends the search even with steps of 0 between equal
                // weights: equal distances are not pushed again.
                if (d + step < best[static_cast<size_t>(m - first)]) {
                    best[static_cast<size_t>(m - first)] = d + step;
                    open.push({d + step, m});
                }
            }
        }
        return best;
    }
};

TEST_F(MapTopology, PathsGoAroundWhatIsFarAway)
{
    built_map();
    // Layer 1: going 1 -> 4 by 2 costs 5 + 4, by 3 costs 6 + 5; directly |0 - 1|.
    floats a{0, 0, 5, 6, 1};
    // Layer 2: a pseudo-random landscape.
    for (int32_t n = 5; n < 21; n++)
        a.push_back(static_cast<float>((n * 37) % 17) * 0.5f);
    add_field("w", "a", a);
    // A record is read across the fields: s is the start, t1 and t2 its targets, and both results
    // are sums over the targets. Record 1 is 1 -> 1 plus 1 -> 4, so topo is 0 + 9.
    add_field("d", "s", {1, 1, 1, 5, 2}, true);
    add_field("d", "t1", {4, 1, 3, 20, 5}, true);     // 1 -> 1 adds nothing; 2 -> 5 crosses layers
    add_field("d", "t2", {-1, 4, -7, 10, 3}, true);   // negative targets are skipped
    // Results stay in record order under -sort: start 2 in record 4 is still answered after start
    // 5 in record 3.
    ASSERT_EQ(0, code("somtcmp -s m -w w -d d -dout o -sort"));
    EXPECT_EQ((std::vector<std::string>{"topo", "dis"}), field_names("o"));
    const floats topo = float_values("o.topo");
    const floats dis = float_values("o.dis");
    ASSERT_EQ(5u, topo.size());
    EXPECT_FLOAT_EQ(9.0f, topo[0]);
    EXPECT_FLOAT_EQ(1.0f, dis[0]);
    EXPECT_FLOAT_EQ(9.0f, topo[1]);   // 1 -> 1, then 1 -> 4
    EXPECT_FLOAT_EQ(1.0f, dis[1]);
    EXPECT_FLOAT_EQ(6.0f, topo[2]);  // 1 -> 3 directly; by 2 and 4 it costs 5 + 4 + 5
    EXPECT_FLOAT_EQ(6.0f, dis[2]);
    const std::vector<double> from5 = dijkstra(a, 2, 5);
    EXPECT_NEAR(from5[20 - 5] + from5[10 - 5], topo[3], 1e-4);
    EXPECT_FLOAT_EQ(std::fabs(a[5] - a[20]) + std::fabs(a[5] - a[10]), dis[3]);
    // Another layer is never reached, but the direct distance counts;
    // 2 -> 3 goes by 4 (4 + 5) rather than by 1 (5 + 6).
    EXPECT_FLOAT_EQ(9.0f, topo[4]);
    // 2 -> 5 adds |5 - 7.5| = 2.5 to dis and nothing to topo; 2 -> 3 adds 1, so dis is 3.5.
    EXPECT_FLOAT_EQ(std::fabs(a[2] - a[5]) + std::fabs(a[2] - a[3]), dis[4]);

    // Every pair of the 4 x 4 layer against an exhaustive search.
    std::vector<float> starts;
    std::vector<float> targets;
    for (int32_t s = 5; s < 21; s++)
        for (int32_t t = 5; t < 21; t++) {
            starts.push_back(static_cast<float>(s));
            targets.push_back(static_cast<float>(t));
        }
    add_field("pairs", "s", starts, true);
    add_field("pairs", "t", targets, true);
    ASSERT_EQ(0, code("somtcmp -s m -w w -d pairs -dout all"));
    const floats all = float_values("all.topo");
    for (size_t i = 0; i < starts.size(); i++) {
        const int32_t s = static_cast<int32_t>(starts[i]);
        const int32_t t = static_cast<int32_t>(targets[i]);
        EXPECT_NEAR(dijkstra(a, 2, s)[static_cast<size_t>(t - 5)], all[i], 1e-4) << s << " -> " << t;
    }
}

TEST_F(MapTopology, PathsNeedTheTreesLinksAndNeuronNumbers)
{
    add_rows("data", 1, clustered(40, 1));
    ASSERT_EQ(0, code("som -d data -sout trained"));
    // The map made with -stop 2 is accepted further down, while the other trained maps and the one
    // read from a file are refused.
    ASSERT_EQ(0, code("som -d data -sout stepwise -stop 2"));
    ASSERT_EQ(0, code("mdsomtr -d data -sout mdmap -m 2"));
    ScratchDir dir;
    ASSERT_EQ(0, write_som_file(sys(), dir.file("t.som").c_str(), "trained"));
    ASSERT_EQ(0, read_som_file(sys(), dir.file("t.som").c_str(), "fromfile"));
    built_map();
    add_field("w", "a", floats(21, 1.0f));
    // The map has 21 neurons, 0 to 20: 20 weights are one short, and target 21 is the first number
    // past the end.
    add_field("wshort", "a", floats(20, 1.0f));
    add_field("ok", "s", {20}, true);
    add_field("ok", "t", {5}, true);
    add_field("target", "s", {1}, true);
    add_field("target", "t", {21}, true);
    // A negative start is an error, unlike a negative target, which is skipped.
    add_field("start", "s", {-1}, true);
    add_field("start", "t", {2}, true);
    add_field("floats", "s", {1});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"somtcmp -s trained -w w -d ok -dout o", ERR_SOM_NO_RECORD},
        {"somtcmp -s fromfile -w w -d ok -dout o", ERR_SOM_NO_RECORD},
        {"somtcmp -s mdmap -w w -d ok -dout o", ERR_SOM_NO_RECORD},
        {"somtcmp -s none -w w -d ok -dout o", ERR_NOT_FOUND},
        {"somtcmp -s m -w wshort -d ok -dout o", ERR_LENGTH_MISMATCH},
        {"somtcmp -s m -w w -d target -dout o", -208},
        {"somtcmp -s m -w w -d start -dout o", -208},
        {"somtcmp -s m -w w -d floats -dout o", ERR_DATA_TYPES},
        {"somtcmp -s m -w w -d ok.s -dout o", ERR_TYPE_OR_USAGE},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, code(c.line)) << c.line;
        // A refused call must leave no o behind; the next line reuses that name and could
        // otherwise meet ERR_ENTRY_EXISTS.
        EXPECT_FALSE(exists("o"));
    }
    EXPECT_EQ(0, code("somtcmp -s stepwise -w w -d ok -dout o"));
    EXPECT_EQ(floats{0.0f}, float_values("o.topo"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("somtcmp -s m -w w -d ok -dout o"));
}

// Layer 1 weights 0, 100, 200, 300; layer 2 weights their numbers.
class NearestFree : public MapTopology {
protected:
    void SetUp() override
    {
        MapTopology::SetUp();
        built_map();
        floats w{0, 0, 100, 200, 300};
        for (int32_t n = 5; n < 21; n++)
            w.push_back(static_cast<float>(n));
        add_field("w", "x", w);
    }

    // The frame has one field for each rank k, named by its number; element r is the neuron ranked
    // k for record r.
    ints column(const std::string &frame, int k) { return int_values(frame + "." + std::to_string(k)); }
};

TEST_F(NearestFree, LayerOneTakesTheNearestFreeNeuronsInTurn)
{
    add_field("d", "x", {12, 290});
    ASSERT_EQ(0, code("somcln -s m -w w -d d -dout o -d2out o2 -l 1 -nn 5"));
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4"}), field_names("o"));
    // Record 1 has 290: the weights 300, 200, 100 and 0 lie 10, 90, 190 and 290 away, so its
    // neurons come as 4, 3, 2, 1.
    EXPECT_EQ((ints{1, 4}), column("o", 0));
    EXPECT_EQ((ints{2, 3}), column("o", 1));
    EXPECT_EQ((ints{3, 2}), column("o", 2));
    EXPECT_EQ((ints{4, 1}), column("o", 3));
    EXPECT_EQ((ints{-1, -1}), column("o", 4));  // more than the layer holds
    EXPECT_EQ((floats{12, 10}), float_values("o2.0"));
    EXPECT_EQ((floats{88, 90}), float_values("o2.1"));
    // An empty slot has distance 0, so only the -1 in o tells it from an exact hit.
    EXPECT_EQ((floats{0, 0}), float_values("o2.4"));
}

TEST_F(NearestFree, DescentsBacktrackWhenASubtreeIsTaken)
{
    // Neuron 2 searches its own sons and those of 1 and 4; the sons of 3
    // are found only through the other candidates of the root.
    add_field("d", "x", {100});
    ASSERT_EQ(0, code("somcln -s m -w w -d d -dout o -l 2 -nn 17"));
    ints found;
    for (int k = 0; k < 17; k++)
        found.push_back(column("o", k).at(0));
    // With x = 100 the higher weight is nearer, yet 16 to 13 come after 5: the first descent goes
    // through neuron 2, whose reach is 5 to 12 and 17 to 20. The 17th slot stays -1, as layer 2
    // has 16 neurons.
    EXPECT_EQ((ints{20, 19, 18, 17, 12, 11, 10, 9, 8, 7, 6, 5, 16, 15, 14, 13, -1}), found);
}

TEST_F(NearestFree, Errors)
{
    add_rows("data", 1, clustered(40, 1));
    ASSERT_EQ(0, code("som -d data -l 3 -sout trained"));
    add_field("d", "x", {100});
    add_field("d2", "x", {1});
    add_field("d2", "y", {1});
    add_field("none", "x", {});
    add_strings("s", "x", {"a"}, USAGE_DATA);
    add_field("wshort", "x", floats(20, 0.0f));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"somcln -s m -w w -d d2 -dout o -l 1 -nn 1", ERR_KEY_COUNT},
        {"somcln -s m -w w -d d -dout o -l 0 -nn 1", ERR_BAD_PARAMETERS},
        {"somcln -s m -w w -d d -dout o -l 3 -nn 1", ERR_BAD_PARAMETERS},
        {"somcln -s m -w w -d none -dout o -l 1 -nn 1", 0},  // no records: nothing made
        {"somcln -s m -w w -d s -dout o -l 1 -nn 1", ERR_SOM_DATA_TYPE},
        {"somcln -s m -w wshort -d d -dout o -l 1 -nn 1", ERR_LENGTH_MISMATCH},
        {"somcln -s m -d d -dout o -l 1 -nn 1", ERR_NOT_FOUND},  // a built map has no weight frame
        {"somcln -s nomap -w w -d d -dout o -l 1 -nn 1", ERR_NOT_FOUND},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, code(c.line)) << c.line;
        EXPECT_FALSE(exists("o"));
    }
    // A trained map's own weights; the second neuron of layer 2 is never the first.
    ASSERT_EQ(0, code("somcln -s trained -d data -dout o -l 2 -nn 2"));
    const ints first = column("o", 0);
    const ints second = column("o", 1);
    ASSERT_EQ(40u, first.size());
    for (size_t r = 0; r < first.size(); r++) {
        // Layer 2 starts at 5, so these also rule out the -1 of an empty slot.
        EXPECT_GE(first[r], 5);
        EXPECT_GE(second[r], 5);
        EXPECT_NE(first[r], second[r]);
    }
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("somcln -s m -w w -d d -dout o -l 1 -nn 1"));
}

class GroupUMatrix : public MapTopology {
protected:
    void SetUp() override
    {
        MapTopology::SetUp();
        built_map();
        add_field("w", "a", {0, 1, 2, 4, 8});  // shorter than the map: only for errors
        add_field("w21", "a", {0, 1, 2, 4, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_EQ(0, create_cldata_classes(sys(), "rows", 2, "c", nullptr, nullptr));
        set_class("rows.c0", {1, 2});
        set_class("rows.c1", {3, 4});
    }
};

TEST_F(GroupUMatrix, DistancesAcrossOrInsideTheGroups)
{
    // Only lattice neighbours are paired: 1 and 4 lie diagonally, so |1 - 8| = 7 does not appear.
    // 1 -> 3 gives |1 - 4| = 3 and 2 -> 4 gives |2 - 8| = 6.
    ASSERT_EQ(0, code("grpumat -s m -w w21 -c rows -fout across"));
    // 1 -> 3, 2 -> 4, 3 -> 1, 4 -> 2: each pair from both sides.
    EXPECT_EQ((floats{3, 6, 3, 6}), float_values("across"));
    ASSERT_EQ(0, code("grpumat -in -s m -w w21 -c rows -fout inside"));
    EXPECT_EQ((floats{1, 1, 4, 4}), float_values("inside"));

    ASSERT_EQ(0, create_cldata_classes(sys(), "layer", 1, "c", nullptr, nullptr));
    // One group holds the whole of layer 1, so no neighbour lies outside it: the field is still
    // made, with no values.
    set_class("layer.c0", {1, 2, 3, 4});
    ASSERT_EQ(0, code("grpumat -s m -w w21 -c layer -fout none"));
    EXPECT_EQ(floats{}, float_values("none"));
    EXPECT_TRUE(exists("none"));
}

TEST_F(GroupUMatrix, MembersMustBeNeurons)
{
    ASSERT_EQ(0, create_cldata_classes(sys(), "bad", 1, "c", nullptr, nullptr));
    set_class("bad.c0", {1, 21});
    ASSERT_EQ(0, create_cldata_classes(sys(), "negative", 1, "c", nullptr, nullptr));
    set_class("negative.c0", {-1});
    EXPECT_EQ(-208, code("grpumat -s m -w w21 -c bad -fout f"));
    EXPECT_EQ(-208, code("grpumat -s m -w w21 -c negative -fout f"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, code("grpumat -s m -w w -c rows -fout f"));
    EXPECT_EQ(ERR_NOT_FOUND, code("grpumat -s m -w w21 -c nothing -fout f"));
    EXPECT_FALSE(exists("f"));
}

class Coordinates : public MapTopology {
protected:
    void SetUp() override
    {
        MapTopology::SetUp();
        built_map();
        // somcoord takes the weights from m_W when no -w is given; a built map has no such frame,
        // so it is made by hand.
        add_field("m_W", "x", coordinate_weights(0));
        add_field("m_W", "y", coordinate_weights(1));
        // One class for each of the 21 neurons; class neuron_n lists the records lying on neuron
        // n. Record 0 is on neuron 1 in layer 1 and on neuron 8 in layer 2.
        ASSERT_EQ(0, create_cldata_classes(sys(), "cl", 21, "neuron_", nullptr, nullptr));
        set_class("cl.neuron_1", {0});
        set_class("cl.neuron_2", {1});
        set_class("cl.neuron_8", {3, 4, 0});
    }
};

TEST_F(Coordinates, RecordsLieTowardsTheirNearerNeighbour)
{
    add_field("d", "x", {2, 8, 0, 12, 10});
    add_field("d", "y", {1, 2, 0, 10, 10});
    ASSERT_EQ(0, code("somcoord -s m -d d -c cl -dout o"));
    EXPECT_EQ((std::vector<std::string>{"0", "1"}), field_names("o"));
    // Record 0 on neuron 1 (0,0): only the +1 sides exist.
    // Record 1 on neuron 2 (1,0): on axis 0 only the -1 side.
    // Record 2 has no neuron on layer 1.
    const floats x = float_values("o.0");
    const floats y = float_values("o.1");
    ASSERT_EQ(5u, x.size());
    // The offset from the middle of the cell is the city-block distance from record to neighbour,
    // divided by the neuron's weight sum minus the neighbour's. For (2, 1) and neuron 2 at (10, 0)
    // that is (8 + 1) / (0 - 10) = -0.9.
    EXPECT_FLOAT_EQ(0.5f + 9.0f / -10.0f, x[0]);
    EXPECT_FLOAT_EQ(0.5f + 11.0f / -10.0f, y[0]);
    EXPECT_FLOAT_EQ(1.5f + 10.0f / 10.0f, x[1]);
    EXPECT_FLOAT_EQ(0.5f + 10.0f / -10.0f, y[1]);
    EXPECT_EQ(0.0f, x[2]);
    EXPECT_EQ(0.0f, y[2]);

    // Layer 2, neuron 8 (1,1): both sides exist, the nearer is taken, +1 on a tie.
    ASSERT_EQ(0, code("somcoord -s m -d d -c cl -l 2 -dout o2"));
    const floats x2 = float_values("o2.0");
    // Record 3 is (12, 10): the +1 side at (20, 10) is 8 away, the -1 side at (0, 10) is 12.
    EXPECT_FLOAT_EQ(1.5f + 8.0f / -10.0f, x2[3]);
    EXPECT_FLOAT_EQ(1.5f + 10.0f / -10.0f, x2[4]);
    EXPECT_EQ(0.0f, x2[1]);
}

TEST_F(Coordinates, EqualWeightSumsGiveTheMiddleOfTheCell)
{
    // Neurons 1 (0, 0) and 2 (5, -5): nd = 0 on axis 0.
    floats x(21, 0.0f);
    floats y(21, 0.0f);
    x[2] = 5;
    y[2] = -5;
    add_field("flat", "x", x);
    add_field("flat", "y", y);
    add_field("d", "x", {3});
    add_field("d", "y", {3});
    // The classes also list record 1 on neuron 2, though d holds only record 0; the call still
    // succeeds.
    ASSERT_EQ(0, code("somcoord -s m -w flat -d d -c cl -dout o"));
    // Both weight sums are 0, which would make the divisor 0; the answer is then the middle, 0.5.
    EXPECT_FLOAT_EQ(0.5f, float_values("o.0").at(0));
}

TEST_F(Coordinates, ShapesMustFit)
{
    add_field("d", "x", {1});
    add_field("d1", "x", {1});
    add_field("d1", "y", {1});
    add_field("d1", "z", {1});
    ASSERT_EQ(0, create_cldata_classes(sys(), "cl20", 20, "neuron_", nullptr, nullptr));
    add_field("w20", "x", floats(20, 0.0f));
    add_field("w20", "y", floats(20, 0.0f));
    // cl20 and w20 agree with each other at 20 but not with the 21 neurons. The third and fourth
    // lines differ in more than one size, so they do not show which is checked first.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"somcoord -s m -d d -c cl -dout o", ERR_LENGTH_MISMATCH},      // 1 field against 2
        {"somcoord -s m -d d1 -c cl -dout o", ERR_LENGTH_MISMATCH},
        {"somcoord -s m -d d -w d -c cl20 -dout o", ERR_LENGTH_MISMATCH},
        {"somcoord -s m -w w20 -d d1 -c cl20 -dout o", ERR_LENGTH_MISMATCH},
        {"somcoord -s m -w nothing -d d -c cl -dout o", ERR_NOT_FOUND},
        {"somcoord -s nomap -d d -c cl -dout o", ERR_NOT_FOUND},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, code(c.line)) << c.line;
        EXPECT_FALSE(exists("o"));
    }
}

}  // namespace
}  // namespace ril
