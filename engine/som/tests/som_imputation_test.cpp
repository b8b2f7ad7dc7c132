// Imputation with a map in training ("impute", and "-icout" of a training).
// Values are checked on layer 0, whose only neuron is the donor of every
// record and is given known weights and spreads.
#include "som/tests/som_commands_fixture.h"

#include <algorithm>
#include <cmath>

namespace ril {
namespace {

class SomImputation : public SomCommands {
protected:
    // Fields a (IMP_MEAN), b (IMP_URAND), c (IMP_NRAND), d (IMP_NONE) over
    // 60 records: record r misses a, b and c when r % 4 = 0, only d when
    // r % 4 = 1, nothing when r % 4 = 2 and b when r % 4 = 3.
    void SetUp() override
    {
        SomCommands::SetUp();
        floats a, b, c, d, n;
        for (int r = 0; r < 60; r++) {
            const float v = static_cast<float>(r % 7);
            a.push_back(r % 4 == 0 ? -999.0f : v);
            b.push_back(r % 4 == 0 || r % 4 == 3 ? -999.0f : v + 1);
            c.push_back(r % 4 == 0 ? -999.0f : v + 2);
            d.push_back(r % 4 == 1 ? -999.0f : v + 3);
            n.push_back(static_cast<float>(r));
        }
        add_field("data", "a", a);
        add_field("data", "b", b);
        add_field("data", "c", c);
        add_field("data", "d", d);
        add_field("ref", "n", n, true);
        add_strings("fs", "a", {"IMP_MEAN"});
        add_strings("fs", "b", {"IMP_URAND"});
        add_strings("fs", "c", {"IMP_NRAND"});
        add_strings("fs", "d", {"IMP_NONE"});
    }

    void set_neuron(const char *name, int neuron, const floats &weights, const floats &spreads)
    {
        som_neuron &n = map(name)->training->tree->neurons[static_cast<size_t>(neuron)];
        for (size_t k = 0; k < weights.size(); k++) {
            n.weights[k] = weights[k];
            n.spread[k] = spreads[k];
        }
    }

    void root_map()
    {
        ASSERT_EQ(0, code("som -d data -sout m -stop 1 -md -999 -fstat fs -icout ic -eref ref"));
        set_neuron("m", 0, {10, 20, 30, 40}, {1, 2, 3, 4});
    }
};

TEST_F(SomImputation, ValuesByKindAndTheRecordsWritten)
{
    root_map();
    ASSERT_EQ(0, code("impute -s m -icout out"));
    EXPECT_EQ((std::vector<std::string>{"n", "a", "b", "c", "d"}), field_names("out"));
    // Records missing a value the map imputes: r % 4 = 0 or 3. A record
    // missing only d (kind 1) is imputed but not written.
    ints expected;
    for (int r = 0; r < 60; r++)
        if (r % 4 == 0 || r % 4 == 3)
            expected.push_back(r);
    ASSERT_EQ(expected, int_values("out.n"));
    const floats a = float_values("out.a"), b = float_values("out.b"), c = float_values("out.c"),
                 d = float_values("out.d");
    bool spread_out = false;
    for (size_t i = 0; i < expected.size(); i++) {
        const int r = expected[i];
        SCOPED_TRACE(r);
        const float v = static_cast<float>(r % 7);
        EXPECT_EQ(v + 3, d[i]);
        EXPECT_LE(std::fabs(b[i] - 20.0f), 2.0f * 2.0f);  // w +- factor 2 * spread 2
        if (r % 4 == 3) {
            EXPECT_EQ(v, a[i]);
            EXPECT_EQ(v + 2, c[i]);
            continue;
        }
        EXPECT_EQ(10.0f, a[i]);
        EXPECT_LE(std::fabs(c[i] - 30.0f), 2.0f * 6.0f);  // within 2h, h = spread 3 * factor 2
        spread_out = spread_out || std::fabs(c[i] - 30.0f) > 0.5f;
    }
    EXPECT_TRUE(spread_out);
    EXPECT_EQ(0, map("m")->training->options->lim);
    EXPECT_EQ(0, map("m")->training->options->lim_active);

    // The same seed gives the same draws.
    ASSERT_EQ(0, code("srand 3"));
    ASSERT_EQ(0, code("impute -s m -icout one"));
    ASSERT_EQ(0, code("srand 3"));
    ASSERT_EQ(0, code("impute -s m -icout two"));
    EXPECT_EQ(float_values("one.c"), float_values("two.c"));
    EXPECT_EQ(float_values("one.b"), float_values("two.b"));
}

TEST_F(SomImputation, NeuronsAndClassesOfTheImputingNeurons)
{
    root_map();
    ASSERT_EQ(0, code("impute -s m -icout only -clonly"));
    EXPECT_EQ((std::vector<std::string>{"n", "node_id"}), field_names("only"));
    EXPECT_EQ(ints(30, 0), int_values("only.node_id"));
    ASSERT_EQ(0, code("impute -s m -icout both -class -cliout cl"));
    EXPECT_EQ((std::vector<std::string>{"n", "a", "b", "c", "d", "node_id"}), field_names("both"));
    EXPECT_EQ((std::vector<std::string>{"neuron_0"}), class_names("cl"));
    EXPECT_EQ(range(0, 60), classes("cl")[0]);
    EXPECT_EQ(60, map("m")->training->tree->neurons[0].prev_hits);  // the counters

    // On layer 1 imputed records reach it only through the drawn neuron.
    ASSERT_EQ(0, code("som -d data -sout two -stop 2 -md -999 -fstat fs -icout ic -eref ref"));
    EXPECT_EQ(-99927, code("impute -s two -icout x -cliout c1"));
    ASSERT_EQ(0, code("impute -s two -icout y -class -cliout c2"));
    EXPECT_EQ((std::vector<std::string>{"neuron_1", "neuron_2", "neuron_3", "neuron_4"}), class_names("c2"));
    ints all;
    for (const ints &members : classes("c2")) {
        EXPECT_TRUE(std::is_sorted(members.begin(), members.end()));
        all.insert(all.end(), members.begin(), members.end());
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(range(0, 60), all);
    const ints nodes = int_values("y.node_id");
    const ints written = int_values("y.n");
    const class_lists c2 = classes("c2");
    ASSERT_EQ(written.size(), nodes.size());
    for (size_t i = 0; i < nodes.size(); i++) {
        ASSERT_TRUE(nodes[i] >= 1 && nodes[i] <= 4) << nodes[i];
        const ints &members = c2[static_cast<size_t>(nodes[i] - 1)];
        EXPECT_TRUE(std::binary_search(members.begin(), members.end(), written[i])) << i;
    }
}

TEST_F(SomImputation, WithoutDonorFrequenciesTheLastCandidateDonates)
{
    floats a(40, -999.0f), b;
    for (int r = 0; r < 40; r++)
        b.push_back(static_cast<float>(r % 5));
    add_field("gaps", "a", a);
    add_field("gaps", "b", b);
    add_strings("fs2", "a", {"IMP_MEAN"});
    add_strings("fs2", "b", {"IMP_MEAN"});
    ASSERT_EQ(0, code("som -d gaps -sout g -stop 2 -md -999 -fstat fs2 -icout ic"));
    ASSERT_EQ(0, code("impute -s g -icout out"));
    // Every record misses a: no neuron represents a record in a, and all
    // four neurons of layer 1 are candidates of every record.
    const som_tree &tree = *map("g")->training->tree;
    const float last = tree.neurons[4].weights[0];
    for (int n = 1; n < 4; n++)
        ASSERT_NE(last, tree.neurons[static_cast<size_t>(n)].weights[0]);  // the layer-1 jitter
    EXPECT_EQ(floats(40, last), float_values("out.a"));
}

TEST_F(SomImputation, FlaggedValuesOfAnEarlierEditing)
{
    add_field("two", "x", {5, 9, 5, 9});
    add_field("two", "y", {9, 5, 5, 9});
    add_field("ids", "n", {0, 1, 2, 3}, true);
    add_strings("fs2", "x", {"IMP_MEAN", "EDIT_CONTINUOUS"});
    add_strings("fs2", "y", {"IMP_NONE", "EDIT_CONTINUOUS"});
    ASSERT_EQ(0, code("som -d two -sout o -stop 1 -md -999 -fstat fs2 -oimp -edout ed -eiout ei -eref ids -icout ic"));
    set_neuron("o", 0, {5, 5}, {1, 1});
    ASSERT_EQ(0, code("edit -s o -edout ed -eiout ei -eref ids"));
    ASSERT_EQ((ints{0, 1, 3}), int_values("ei.n"));
    // The training's "-eiout" and "-eref" serve; y (kind 1) is flagged but kept.
    ASSERT_EQ(0, code("impute -s o -icout out"));
    EXPECT_EQ((ints{0, 1, 3}), int_values("out.n"));
    EXPECT_EQ((floats{5, 5, 5}), float_values("out.x"));
    EXPECT_EQ((floats{9, 5, 9}), float_values("out.y"));

    add_field("badei", "n", {0}, true);
    ASSERT_EQ(0, create_frame_path(sys(), "empty", USAGE_ANY));
    ASSERT_EQ(0, code("som -d two -sout noref -stop 1 -md -999 -oimp -icout ic2"));
    ASSERT_EQ(0, code("som -d two -sout noei -stop 1 -md -999 -oimp -eref ids -icout ic3"));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"impute -s o -icout x1 -ei badei", -99924},
        {"impute -s o -icout x2 -eref empty", -99926},
        {"impute -s noref -icout x3", -99922},
        {"impute -s noei -icout x4", ERR_BAD_PARAMETERS},  // no probabilities frame to read
        {"impute -s o", ERR_BAD_PARAMETERS},               // no frame to write
        {"impute -s o -icout x5 -ei nothing", ERR_NOT_FOUND},
        {"impute -s o -icout out", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, code(c.line)) << c.line;
    EXPECT_FALSE(exists("x4"));
    EXPECT_EQ(0, code("impute -s noei -icout x6 -ei ei"));
    EXPECT_EQ((ints{0, 1, 3}), int_values("x6.n"));
}

}  // namespace
}  // namespace ril
