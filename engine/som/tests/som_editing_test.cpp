// Editing with a map in training ("edit", and "-edout"/"-eiout" of a
// training). The probabilities are checked on layer 0, whose only neuron is
// given known weights and spreads.
#include "som/tests/som_commands_fixture.h"

#include <algorithm>
#include <cmath>

namespace ril {
namespace {

class SomEditing : public SomCommands {
protected:
    static floats range_floats(int n)
    {
        floats out;
        for (int i = 0; i < n; i++)
            out.push_back(static_cast<float>(i));
        return out;
    }

    // Fields c (categorical) and x (continuous); record 3 misses c.
    void SetUp() override
    {
        SomCommands::SetUp();
        add_field("data", "c", {1, 0, 0, -999, 1});
        add_field("data", "x", {5, 7, 9, 9, 5.5f});
        add_strings("fs", "c", {"IMP_MEAN", "EDIT_CATEGORIAL", "0.5"});
        add_strings("fs", "x", {"IMP_URAND", "EDIT_CONTINUOUS", "0.4"});
        add_strings("ref", "id", {"a", "b", "c", "d", "e"});
        add_field("ref", "k", {10, 11, 12, 13, 14}, true, USAGE_VDATA);
    }

    // A stepwise training stopped after the root, whose weights and spreads are then set.
    void root_map(const std::string &options, floats weights, floats spreads)
    {
        ASSERT_EQ(0, code("som -d data -sout m -stop 1 -md -999 -fstat fs " + options));
        som_neuron &root = map("m")->training->tree->neurons[0];
        for (size_t k = 0; k < weights.size(); k++) {
            root.weights[k] = weights[k];
            root.spread[k] = spreads[k];
        }
    }
};

TEST_F(SomEditing, ProbabilitiesAndTheRowsOfFlaggedRecords)
{
    root_map("-edout ed -eiout ei -eref ref", {0.3f, 5.0f}, {0.0f, 1.0f});
    ASSERT_EQ(0, code("edit -s m -edout ed -eiout ei -eref ref"));
    EXPECT_EQ((std::vector<std::string>{"id", "k", "c_Pr", "x_Pr"}), field_names("ei"));
    EXPECT_EQ((std::vector<std::string>{"c", "x"}), field_names("ed"));

    // Record 0: categorical 1 against 0.3 gives 0.7 (cut 0.5); x at the weight 0.
    // Record 1: x two spreads off, s2 3: 1 - exp(-4/6), above its cut 0.4.
    // Record 2: x four spreads off. Record 3: c missing, written as 0.
    // Record 4: c at 1 again, x half a spread off.
    const float two = static_cast<float>(1.0 - std::exp(-4.0 / 6.0));
    const float four = static_cast<float>(1.0 - std::exp(-16.0 / 6.0));
    const float half = static_cast<float>(1.0 - std::exp(-0.25 / 6.0));
    EXPECT_EQ((floats{0.7f, 0.0f, 0.0f, 0.0f, 0.7f}), float_values("ei.c_Pr"));
    EXPECT_EQ((floats{0.0f, two, four, four, half}), float_values("ei.x_Pr"));
    EXPECT_EQ((ints{10, 11, 12, 13, 14}), int_values("ei.k"));
    EXPECT_EQ("d", std::string(static_cast<char **>(entry("ei.id")->data)[3]));
    EXPECT_EQ((floats{1, 0, 0, -999, 1}), float_values("ed.c"));
    EXPECT_EQ((floats{5, 7, 9, 9, 5.5f}), float_values("ed.x"));
}

TEST_F(SomEditing, OnlyFlaggedRecordsAreWrittenAndTinySpreadsFlagEverything)
{
    root_map("-edout ed -eiout ei", {1.0f, 5.0f}, {0.0f, 1.0f});
    ASSERT_EQ(0, code("edit -s m -edout ed -eiout ei"));
    // c = 0 is 1 away (probability 1), x = 7 and 9 flagged: records 1, 2, 3.
    EXPECT_EQ((std::vector<std::string>{"c_Pr", "x_Pr"}), field_names("ei"));
    EXPECT_EQ((floats{1.0f, 1.0f, 0.0f}), float_values("ei.c_Pr"));
    EXPECT_EQ((floats{0, 0, -999}), float_values("ed.c"));

    // A spread at most 0.00001 gives probability 1 even at the weight.
    map("m")->training->tree->neurons[0].spread[1] = 0.00001f;
    ASSERT_EQ(0, code("edit -s m -edout ed2 -eiout ei2"));
    EXPECT_EQ(floats(5, 1.0f), float_values("ei2.x_Pr"));
}

TEST_F(SomEditing, CategoricalValuesMustBeZeroOrOne)
{
    add_field("bad", "c", {1, 0.5f});
    add_field("bad", "x", {1, 1});
    add_strings("fs2", "c", {"IMP_NONE", "EDIT_CATEGORIAL"});
    add_strings("fs2", "x", {"IMP_NONE", "EDIT_NONE"});
    ASSERT_EQ(0, code("som -d bad -sout m -stop 1 -fstat fs2 -edout ed"));
    EXPECT_EQ(-99929, code("edit -s m -edout ed"));
    EXPECT_TRUE(printed_text().find("<undocumented error code>") != std::string::npos);
}

TEST_F(SomEditing, NamesAndReferenceFrames)
{
    root_map("-edout ed -eiout ei -eref ref", {0.3f, 5.0f}, {0.0f, 1.0f});
    ASSERT_EQ(0, create_frame_path(sys(), "empty", USAGE_ANY));
    add_field("short", "k", {1, 2, 3, 4}, true, USAGE_VDATA);
    add_field("nested", "k", {1, 2, 3, 4, 5}, true, USAGE_VDATA);
    ASSERT_EQ(0, create_frame_path(sys(), "nested.inner", USAGE_ANY));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        // The training asked for all three frames: each name is needed.
        {"edit -s m -eiout o1 -eref ref", ERR_BAD_PARAMETERS},
        {"edit -s m -edout o1 -eref ref", ERR_BAD_PARAMETERS},
        {"edit -s m -edout o1 -eiout o2", ERR_BAD_PARAMETERS},
        {"edit -s m -edout o1 -eiout o2 -eref empty", -99925},
        {"edit -s m -edout o1 -eiout o2 -eref short", ERR_LENGTH_MISMATCH},
        {"edit -s m -edout o1 -eiout o2 -eref nested", ERR_DATA_TYPES},
        {"edit -s m -edout o1 -eiout o2 -eref nothing", ERR_NOT_FOUND},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, code(c.line)) << c.line;
        EXPECT_FALSE(exists("o1"));
        EXPECT_FALSE(exists("o2"));
    }
    ASSERT_EQ(0, code("edit -s m -edout o1 -eiout o2 -eref ref"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("edit -s m -edout o1 -eiout o3 -eref ref"));

    // "-eref" alone still writes the reference fields into "-eiout".
    ASSERT_EQ(0, code("som -d data -sout r -stop 1 -md -999 -fstat fs -edout ed -eref ref"));
    ASSERT_EQ(0, code("edit -s r -edout o4 -eiout o5 -eref ref"));
    EXPECT_EQ((std::vector<std::string>{"id", "k"}), field_names("o5"));
}

TEST_F(SomEditing, ATrainingEditsItsLastLayerAtTheEnd)
{
    const floats rows = clustered(100, 3);
    add_rows("wide", 3, rows);
    add_field("ids", "n", range_floats(100), true);
    ASSERT_EQ(0, code("som -d wide -sout w -wE -eiout ei -edout ed -eref ids -s2 0.5"));
    // Rows in record order, each a record with a value above the default cut 0.5.
    const ints written = int_values("ei.n");
    ASSERT_FALSE(written.empty());
    EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
    const floats p0 = float_values("ei.f0_Pr"), p1 = float_values("ei.f1_Pr"), p2 = float_values("ei.f2_Pr");
    for (size_t r = 0; r < written.size(); r++) {
        EXPECT_TRUE(p0[r] > 0.5f || p1[r] > 0.5f || p2[r] > 0.5f) << r;
        EXPECT_EQ(rows[static_cast<size_t>(written[r]) * 3 + 1], float_values("ed.f1")[r]) << r;
    }

    // Without an editing output "-wE" edits nothing.
    ASSERT_EQ(0, code("som -d wide -sout quiet -wE"));
    ASSERT_EQ(0, code("som -d wide -sout q2 -wE -stop 2"));
    EXPECT_EQ(0, code("edit -s q2 -edout x -eiout y"));
    EXPECT_FALSE(exists("x"));
    EXPECT_FALSE(exists("y"));
    EXPECT_EQ(2, map("q2")->training->options->lim);
    EXPECT_EQ(0, map("q2")->training->options->lim_active);
}

}  // namespace
}  // namespace ril
