// Setters, removers and the structure-level settings.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "kernel/namespace/frames.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

// Drives the specs of one graphic structure through their whole life and compares them as text, so
// one failed line shows every field or key that differs. A setter leaves a spec with flags 1, a
// remover or a conflicting setter turns that to 2, and update_graphic drops the 2s and resets the
// rest to 0. The tests read these states from g->specs directly, mostly through spec_keys, which
// gives type, name, index and flags. SetUp must run first, because each test in the fixture relies
// on the structure "g" and several rely on its four subgraphs. The axis letter conversions at the
// end need no structure and stand outside the fixture.
class Settings : public GraphicHost {
protected:
    // The base SetUp has to come first, since make and sys work on the host it prepares. An ASSERT
    // in here ends only SetUp, not the process.
    void SetUp() override
    {
        GraphicHost::SetUp();
        g = make("g");
        // The count of four is part of the expectations: set_func1_spec accepts index 3 and
        // refuses 4, and set_ldgrv_spec with index 9 has to create a fifth subgraph numbered 4.
        for (int i = 0; i < 4; i++)
            ASSERT_EQ(0, add_subgraph(sys(), "g", nullptr));
    }

    // The one spec a setter left in an empty list.
    std::string stored(const std::function<int()> &setter)
    {
        // Starting from an empty list keeps cases independent. A spec left by an earlier case
        // could otherwise be replaced or renumbered by the setter, and the size check below would
        // no longer prove that exactly one was made.
        g->specs.clear();
        int r = setter();
        // A refusal comes back as text too, for example "rc " followed by the code, so accepted
        // and refused calls can share this helper and a plain string comparison.
        if (r)
            return "rc " + std::to_string(r);
        // Reports the count instead of touching specs[0], which would be out of bounds if the
        // setter returned 0 without storing anything.
        if (g->specs.size() != 1)
            return std::to_string(g->specs.size()) + " specs";
        return dump_spec(*g->specs[0]);
    }

    // Plain pointer to the structure made in SetUp. The tests look through it at state the setters
    // change by name, so it must stay valid while "g" exists.
    graphic_structure *g = nullptr;
};

// What each setter stores, field by field.
TEST_F(Settings, EachSetterFillsItsFields)
{
    // The lambdas below capture this handle by reference, so it has to outlive the loop that calls
    // them.
    root_handle r = sys();
    // The setters share one set of fields, so the same field carries different things by type. An
    // axis letter becomes the index ("y" gives 1, "z" gives 2), and the trajectory setter joins
    // "cl" and "dist" into the text "cl dist" while its last argument goes to field. Limits are
    // always kept as text, but only absolute scaling turns them into numbers here: "-1.5e1x" is
    // read up to the x and gives -15, while "lo" and "hi" under data scaling leave 0 and 0. A last
    // number of 0 for set_reclab_spec is stored as 1e+10.
    const std::vector<std::pair<std::function<int()>, std::string>> cases = {
        {[&] { return set_axis_spec(r, "g", "x", SCALING_DATA, "f", "lo", "hi", 5); },
         "type 0 name \"x\" index -1 field \"f\" min_text \"lo\" max_text \"hi\" min 0 max 0 number 5 scaling 2 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_saxis_spec(r, "g", 2, "y", SCALING_ABS, "f", "-1.5e1x", "2", 4); },
         "type 9 name \"y\" index 2 field \"f\" min_text \"-1.5e1x\" max_text \"2\" min -15 max 2 number 4 scaling 4 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_nplc_spec(r, "g", "z", "f"); },
         "type 10 name \"z\" index -1 field \"f\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_datplc_spec(r, "g", "pts", "y", "f", 6, nullptr, nullptr, nullptr); },
         "type 4 name \"pts\" index 1 field \"f\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg 6 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_ndatplc_spec(r, "g", "nd", "z", "f", "cl", 3); },
         "type 51 name \"nd\" index 2 field \"f\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"cl\" fg 3 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_layer_spec(r, "g", 3, 1); },
         "type 1 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number 1 scaling 3 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_topo_spec(r, "g", "cl", 1, 1); },
         "type 2 name \"\" index -1 field \"cl\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling 1 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_sons_spec(r, "g", 1); },
         "type 8 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_traj_spec(r, "g", "t", "cl", "dist", 10, 12, 5, 2, "lab"); },
         "type 5 name \"t\" index -1 field \"lab\" min_text \"\" max_text \"\" min 10 max 12 number -1 scaling 2 text \"cl dist\" fg 5 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_nconn_spec(r, "g", "c", "cl", "other", "frame", 4, 0.25f, 1.01f, 1); },
         "type 7 name \"c\" index -1 field \"cl\" min_text \"frame\" max_text \"\" min 0.25 max 1.01 number -1 scaling 1 text \"other\" fg 4 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_cntr_spec(r, "g", "k", "f", 0.5f, 2, 1); },
         "type 6 name \"k\" index -1 field \"f\" min_text \"\" max_text \"\" min 0.5 max 0 number -1 scaling 1 text \"\" fg 2 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_nvsbl_spec(r, "g", "x>1", 1); },
         "type 18 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling 1 text \"x>1\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_nshape_spec(r, "g", "circle", "x>1"); },
         "type 14 name \"\" index -1 field \"circle\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"x>1\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_nsize_spec(r, "g", 0.5f, 1); },
         "type 11 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0.5 max 0 number -1 scaling 1 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_umat_spec(r, "g", "u"); },
         "type 13 name \"\" index -1 field \"u\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_ndiam_spec(r, "g", "f", SCALING_VEC, "a", "b"); },
         "type 16 name \"\" index -1 field \"f\" min_text \"a\" max_text \"b\" min 0 max 0 number -1 scaling 3 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_ngray_spec(r, "g", "f", SCALING_ABS, nullptr, nullptr, 1); },
         "type 15 name \"\" index 1 field \"f\" min_text \"\" max_text \"\" min 0 max 1 number -1 scaling 4 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_ncolor_spec(r, "g", 3, 4, "x>1"); },
         "type 17 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"x>1\" fg 3 bg 4 option 0 flags 1 scales []"},
        {[&] { return set_bar_spec(r, "g", "f", 3, 6, SCALING_DATA, "lo", nullptr, "x>1"); },
         "type 30 name \"f\" index -1 field \"f\" min_text \"lo\" max_text \"\" min 0 max 0 number 0 scaling 2 text \"x>1\" fg -1 bg 6 option 0 flags 1 scales []"},
        {[&] { return set_rngplt_spec(r, "g", "rp", "a b c", 2, 6, 1, SCALING_SOM, nullptr, nullptr); },
         "type 36 name \"rp\" index -1 field \"rp\" min_text \"\" max_text \"\" min 0 max 0 number 0 scaling 0 text \"a b c\" fg 6 bg -1 option 1 flags 1 scales []"},
        {[&] { return set_ldgr_spec(r, "g", "lg", 5); },
         "type 37 name \"lg\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg 5 bg 5 option 0 flags 1 scales []"},
        {[&] { return set_ldgrc_spec(r, "g", "lg", 2, "f", SCALING_DATA, nullptr, nullptr); },
         "type 38 name \"lg\" index 2 field \"f\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling 2 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_ldgrcld_spec(r, "g", "lg", 1, 2, "cl", "f", SCALING_DATA, nullptr, nullptr, 20); },
         "type 41 name \"lg\" index 2 field \"f\" min_text \"\" max_text \"\" min 0 max 0 number 1 scaling 2 text \"cl\" fg -1 bg -1 option 20 flags 1 scales []"},
        {[&] { return set_hst_spec(r, "g", 1, "d", SCALING_DATA, nullptr, nullptr, 4, 0, "xs"); },
         "type 50 name \"d\" index 1 field \"d\" min_text \"\" max_text \"\" min 0 max 0 number 0 scaling 2 text \"xs\" fg 4 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_func1_spec(r, "g", 3, "fz", 2); },
         "type 150 name \"fz\" index 3 field \"fz\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg 2 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_rlab_spec(r, "g", "rules.r1", "x>1"); },
         "type 31 name \"rules.r1\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"x>1\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_fval_spec(r, "g", "f", 4, 2); },
         "type 32 name \"f\" index -1 field \"f\" min_text \"\" max_text \"\" min 0 max 2 number -1 scaling 4 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_reclab_spec(r, "g", "f", 2, 1, 3, "cl"); },
         "type 35 name \"\" index -1 field \"f\" min_text \"\" max_text \"\" min 0 max 3 number 1 scaling 2 text \"cl\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_reclab_spec(r, "g", "f", -1, -1, 0, nullptr); },
         "type 35 name \"\" index -1 field \"f\" min_text \"\" max_text \"\" min 0 max 1e+10 number -1 scaling -1 text \"\" fg -1 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_gcolor_spec(r, "g", "c1", 7); },
         "type 40 name \"c1\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg 7 bg -1 option 0 flags 1 scales []"},
        {[&] { return set_freetext_spec(r, "g", "t", 0.25f, 0.5f, -100.0f, 1, 2, "hello"); },
         "type 201 name \"t\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"hello\" fg 1 bg 2 option 0 flags 1 scales []"},
        {[&] { return set_freepolygon_spec(r, "g", "p", "pts", 1, 2); },
         "type 200 name \"p\" index -1 field \"pts\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg 1 bg 2 option 0 flags 1 scales []"},
    };
    // The case number is added to the message because many of the expected strings differ in only
    // a few places.
    for (size_t c = 0; c < cases.size(); c++)
        EXPECT_EQ(cases[c].second, stored(cases[c].first)) << "case " << c;
}

// The dumped text does not show size, shape and marker, so they are checked on the spec itself.
TEST_F(Settings, MarkerFieldsOfDataPoints)
{
    struct marker_case {
        // These go unchanged to set_datplc_spec as its last three arguments, and a null stands for
        // an argument the caller left out.
        const char *volume, *shape, *shape_data;
        float size;
        int shape_code;
        char marker;
    };
    // Expected defaults are size 0.005, shape 0 and marker '?'. Marker data counts only by its
    // first character, so "AB" gives 'A'. Shape names are case sensitive: "pyramid" gives 4, but
    // "Pyramid" falls back to 0 without an error.
    const std::vector<marker_case> cases = {
        {nullptr, nullptr, nullptr, 0.005f, 0, '?'}, {"0.02", "cross", "*", 0.02f, 1, '*'},
        {"1", "character", "AB", 1.0f, 2, 'A'},      {"0.1", "cube", nullptr, 0.1f, 3, '?'},
        {"0.1", "pyramid", nullptr, 0.1f, 4, '?'},   {"0.1", "Pyramid", nullptr, 0.1f, 0, '?'},
    };
    for (const marker_case &c : cases) {
        // Keeps specs[0] the spec of the current case.
        g->specs.clear();
        ASSERT_EQ(0, set_datplc_spec(sys(), "g", "p", "x", "f", -1, c.volume, c.shape, c.shape_data));
        // An exact float comparison works here because the text has to convert to the same float
        // as the literal, for example "0.02" to 0.02f.
        EXPECT_EQ(c.size, g->specs[0]->size);
        EXPECT_EQ(c.shape_code, g->specs[0]->shape);
        EXPECT_EQ(c.marker, g->specs[0]->marker);
    }
}

TEST_F(Settings, RefusalsStoreNothing)
{
    root_handle r = sys();
    // Axis letters must be exactly "x", "y" or "z", so "w", "X", "xy" and null all fail. The
    // trajectory case fails because no class data is named and none is bound to the structure.
    // Index 4 is one past the last of the four subgraphs, and -2 is refused outright, unlike an
    // index that is merely too high, which makes set_ldgrv_spec add a subgraph.
    const std::vector<std::pair<std::function<int()>, int>> cases = {
        {[&] { return set_datplc_spec(r, "g", "p", "w", "f", -1, nullptr, nullptr, nullptr); }, ERR_GENERAL},
        {[&] { return set_datplc_spec(r, "g", "p", "X", "f", -1, nullptr, nullptr, nullptr); }, ERR_GENERAL},
        {[&] { return set_datplc_spec(r, "g", "p", nullptr, "f", -1, nullptr, nullptr, nullptr); }, ERR_GENERAL},
        {[&] { return set_ndatplc_spec(r, "g", "p", "xy", "f", "cl", -1); }, ERR_GENERAL},
        {[&] { return set_traj_spec(r, "g", "t", nullptr, "dist", 1, 2, -1, 0, nullptr); }, ERR_BAD_PARAMETERS},
        {[&] { return set_func1_spec(r, "g", 4, "fz", -1); }, ERR_GENERAL},
        {[&] { return set_ldgrv_spec(r, "g", -2, "f", SCALING_DATA, nullptr, nullptr, -1); }, ERR_GENERAL},
        {[&] { return set_axis_spec(r, "nothing", "x", 2, "f", nullptr, nullptr, 0); }, ERR_NOT_FOUND},
    };
    for (size_t c = 0; c < cases.size(); c++)
        EXPECT_EQ("rc " + std::to_string(cases[c].second), stored(cases[c].first)) << "case " << c;
    // set_ldgrv_spec can add a subgraph on its way, so a refused call must be seen to have left
    // the count at four.
    EXPECT_EQ(4u, g->subgraphs.size());
}

TEST_F(Settings, TrajectoriesFallBackOnTheBoundClassData)
{
    // With this source bound, a null class name is accepted. The same call without it returns
    // ERR_BAD_PARAMETERS in the refusal test.
    ASSERT_EQ(0, set_cldata_source(sys(), "g", "classes"));
    ASSERT_EQ(0, set_traj_spec(sys(), "g", "t", nullptr, "dist", 1, 2, -1, 0, nullptr));
    ASSERT_EQ(0, set_traj_spec(sys(), "g", "u", nullptr, nullptr, 1, 2, -1, 0, nullptr));
    EXPECT_EQ("classes dist", g->specs[0]->text);
    // With no second name the text is the class name alone, with no trailing space.
    EXPECT_EQ("classes", g->specs[1]->text);
}

TEST_F(Settings, ScalingWordsSetOnlyWhatIsGiven)
{
    // Works on a bare spec, since set_spec_scaling needs no structure. The calls build on each
    // other, so their order matters.
    primitive_spec spec;
    spec.field = "kept";
    // A null field leaves the earlier field alone, whereas null limits under absolute scaling
    // become the range 0 to 1.
    set_spec_scaling(spec, SCALING_ABS, nullptr, nullptr, nullptr);
    EXPECT_EQ("kept", spec.field);
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), std::make_pair(spec.min, spec.max));
    // Text that does not start with a number gives 0, and trailing words are ignored, so "3.5
    // units" gives 3.5.
    set_spec_scaling(spec, SCALING_ABS, "f", "abc", "3.5 units");
    EXPECT_EQ(std::make_pair(0.0f, 3.5f), std::make_pair(spec.min, spec.max));
    // Outside absolute scaling the limits are stored as text only, and the numbers 0 and 3.5 from
    // the previous call stay in place.
    set_spec_scaling(spec, SCALING_VEC, nullptr, "lo", "hi");
    EXPECT_EQ(std::make_pair(0.0f, 3.5f), std::make_pair(spec.min, spec.max));
    EXPECT_EQ("lo", spec.min_text);
    EXPECT_EQ(SCALING_VEC, spec.scaling);
}

TEST_F(Settings, ASecondSettingReplacesTheFirst)
{
    // The x axis is set here and again two calls later with other values. The second call has to
    // find this spec by its name instead of adding another.
    ASSERT_EQ(0, set_axis_spec(sys(), "g", "x", SCALING_DATA, "f", nullptr, nullptr, 2));
    ASSERT_EQ(0, set_layer_spec(sys(), "g", 1, 0));
    ASSERT_EQ(0, set_axis_spec(sys(), "g", "x", SCALING_ABS, "h", "0", "5", 4));
    // The second pass repeats each call, so a setter that appends instead of replacing would show
    // up as an extra key. The layer spec already exists before the first pass and therefore keeps
    // its place right behind the axis.
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(0, set_layer_spec(sys(), "g", 2, 1));
        ASSERT_EQ(0, set_nsize_spec(sys(), "g", 0.5f, 0));
        ASSERT_EQ(0, set_umat_spec(sys(), "g", "u"));
        ASSERT_EQ(0, set_ndiam_spec(sys(), "g", "f", 2, nullptr, nullptr));
        ASSERT_EQ(0, set_nvsbl_spec(sys(), "g", "1", 0));
        ASSERT_EQ(0, set_reclab_spec(sys(), "g", "f", 0, -1, 2, nullptr));
        ASSERT_EQ(0, set_topo_spec(sys(), "g", nullptr, 1, 0));
        ASSERT_EQ(0, set_sons_spec(sys(), "g", 1));
    }
    // Nine keys in the order of first creation: replacing a spec does not move it to the end.
    EXPECT_EQ((std::vector<std::string>{"0 x -1 1", "1  -1 1", "11  -1 1", "13  -1 1", "16  -1 1", "18  -1 1",
                                        "35  -1 1", "2  -1 1", "8  -1 1"}),
              spec_keys(*g));
    // The surviving axis spec holds the second call's values, with "5" converted to a number
    // because that call used absolute scaling.
    EXPECT_EQ("h", g->specs[0]->field);
    EXPECT_EQ(5.0f, g->specs[0]->max);
}

TEST_F(Settings, GreyLevelsAndColoursReplaceEachOther)
{
    ASSERT_EQ(0, put_float_field(sys(), "f", {1, 2, 3, 4}));
    ASSERT_EQ(0, set_ncolor_spec(sys(), "g", 1, 2, nullptr));
    // Setting grey levels flags the colour spec with 2 but leaves it in the list. Both types stand
    // side by side until the next update.
    ASSERT_EQ(0, set_ngray_spec(sys(), "g", "f", SCALING_DATA, nullptr, nullptr, 0));
    EXPECT_EQ((std::vector<std::string>{"17  -1 2", "15  0 1"}), spec_keys(*g));
    // The update deletes what is flagged 2 and resets the remaining spec from 1 to 0, so only "15
    // 0 0" is left.
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_EQ((std::vector<std::string>{"15  0 0"}), spec_keys(*g));
    // The same replacement in the other direction: now the grey spec is the one that goes.
    ASSERT_EQ(0, set_ncolor_spec(sys(), "g", 1, 2, nullptr));
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_EQ((std::vector<std::string>{"17  -1 0"}), spec_keys(*g));
}

TEST_F(Settings, TopologyAndSonsOffFlagTheirSpecs)
{
    ASSERT_EQ(0, set_topo_spec(sys(), "g", nullptr, 1, 0));
    ASSERT_EQ(0, set_sons_spec(sys(), "g", 1));
    // A zero switch marks the existing spec for deletion instead of storing a new one, so the list
    // still has two entries, both now flagged 2.
    ASSERT_EQ(0, set_topo_spec(sys(), "g", "cl", 0, 0));
    ASSERT_EQ(0, set_sons_spec(sys(), "g", 0));
    EXPECT_EQ((std::vector<std::string>{"2  -1 2", "8  -1 2"}), spec_keys(*g));
    EXPECT_EQ(ERR_NOT_FOUND, set_sons_spec(sys(), "nothing", 0));
}

// Gives "name#number" for the specs of one type, in list order and not sorted by number. The
// comparisons therefore check two things at once: that the numbers run from 0 without gaps, and
// that the list order agrees with them.
std::vector<std::string> bar_order(const graphic_structure &g, int type)
{
    std::vector<std::string> bars;
    for (const auto &spec : g.specs)
        if (spec->type == type)
            bars.push_back(spec->name + "#" + std::to_string(spec->number));
    return bars;
}

TEST_F(Settings, BarsKeepDensePositions)
{
    for (const char *name : {"a", "b", "c", "d"})
        ASSERT_EQ(0, put_float_field(sys(), name, {1}));
    // Position -1 puts each new bar after the existing ones.
    for (const char *name : {"a", "b", "c"})
        ASSERT_EQ(0, set_bar_spec(sys(), "g", name, -1, 1, SCALING_DATA, nullptr, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"a#0", "b#1", "c#2"}), bar_order(*g, PRIM_BAR));

    // A new bar asked for the front still goes last; an existing one moves.
    ASSERT_EQ(0, set_nsize_spec(sys(), "g", 1, 0));
    // The size spec set just before now lies between the bars in the list. The new bar stands
    // fifth in the list but gets number 3, so numbering counts bars and not list places.
    ASSERT_EQ(0, set_bar_spec(sys(), "g", "d", 0, 1, SCALING_DATA, nullptr, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"a#0", "b#1", "c#2", "d#3"}), bar_order(*g, PRIM_BAR));
    // Moving d from 3 to 0 pushes a, b and c up by one each.
    ASSERT_EQ(0, set_bar_spec(sys(), "g", "d", 0, 1, SCALING_DATA, nullptr, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"d#0", "a#1", "b#2", "c#3"}), bar_order(*g, PRIM_BAR));
    // Moving d from 0 to 2 pulls a back to 0 and b to 1, while c at 3 lies beyond the target and
    // does not change.
    ASSERT_EQ(0, set_bar_spec(sys(), "g", "d", 2, 1, SCALING_DATA, nullptr, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"a#0", "b#1", "d#2", "c#3"}), bar_order(*g, PRIM_BAR));

    // Taking out b at 1 leaves a gap, which is closed by the time the update is done: d goes from
    // 2 to 1 and c from 3 to 2.
    ASSERT_EQ(0, remove_bar_spec(sys(), "g", "b"));
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_EQ((std::vector<std::string>{"a#0", "d#1", "c#2"}), bar_order(*g, PRIM_BAR));
}

// Range plots follow the same rules as bars but are numbered within their own type. Moving b from
// 1 to 0 makes a number 1, and removing b brings a back to 0.
TEST_F(Settings, RangePlotsKeepDensePositions)
{
    for (const char *name : {"a", "b"})
        ASSERT_EQ(0, set_rngplt_spec(sys(), "g", name, "f g", -1, 1, 0, SCALING_DATA, nullptr, nullptr));
    ASSERT_EQ(0, set_rngplt_spec(sys(), "g", "b", "f g", 0, 1, 0, SCALING_DATA, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"b#0", "a#1"}), bar_order(*g, PRIM_RNGPLT));
    ASSERT_EQ(0, remove_rngplt_spec(sys(), "g", "b"));
    ASSERT_EQ(0, update_graphic(sys(), "g"));
    EXPECT_EQ((std::vector<std::string>{"a#0"}), bar_order(*g, PRIM_RNGPLT));
}

TEST_F(Settings, VectorDiagramsAddTheirSubgraphAndBindIt)
{
    // Index 9 is beyond the four subgraphs, so exactly one is added, not enough to reach 9. The
    // spec is then tied to the new one, and both carry 4.
    ASSERT_EQ(0, set_ldgrv_spec(sys(), "g", 9, "v", SCALING_DATA, nullptr, nullptr, 3));
    ASSERT_EQ(5u, g->subgraphs.size());
    EXPECT_EQ(4, g->specs.back()->index);
    EXPECT_EQ(4, g->subgraphs[4].id);

    // Subgraph 1 exists already, so nothing is added and the given index is kept.
    ASSERT_EQ(0, set_ldgrv_spec(sys(), "g", 1, "w", SCALING_DATA, nullptr, nullptr, 3));
    EXPECT_EQ(5u, g->subgraphs.size());
    // The first spec already has flags 0 although this test never calls update_graphic itself,
    // while the second still carries its 1.
    EXPECT_EQ((std::vector<std::string>{"39 v 4 0", "39 w 1 1"}), spec_keys(*g));
    EXPECT_EQ(1, g->subgraphs[1].index);
}

// Which specs each remover flags for deletion.
TEST_F(Settings, RemoversFlagTheirSpecs)
{
    root_handle r = sys();
    struct remover_case {
        std::function<int()> remove;
        std::vector<std::string> flagged;  // keys of the specs flagged 2
    };
    // Builds a list with nearly every removable type. The name "p" is used across many types on
    // purpose for the checks: a remover that matched by name alone would flag far too much. Return
    // codes are not looked at here, because the count after each fill shows a setter that failed.
    auto fill = [&] {
        g->specs.clear();
        set_axis_spec(r, "g", "x", 2, "f", nullptr, nullptr, 0);
        set_axis_spec(r, "g", "y", 2, "f", nullptr, nullptr, 0);
        set_saxis_spec(r, "g", 0, "x", 2, "f", nullptr, nullptr, 0);
        set_saxis_spec(r, "g", 3, "x", 2, "f", nullptr, nullptr, 0);
        set_nplc_spec(r, "g", "x", "f");
        set_datplc_spec(r, "g", "p", "x", "f", -1, nullptr, nullptr, nullptr);
        set_datplc_spec(r, "g", "p", "z", "f", -1, nullptr, nullptr, nullptr);
        set_ndatplc_spec(r, "g", "p", "y", "f", "cl", -1);
        set_traj_spec(r, "g", "p", "cl", nullptr, 0, 1, -1, 0, nullptr);
        set_nconn_spec(r, "g", "p", "cl", nullptr, nullptr, -1, 0, 1, 0);
        set_cntr_spec(r, "g", "p", "f", 0, -1, 0);
        set_rlab_spec(r, "g", "p", "1");
        set_fval_spec(r, "g", "p", 0, 2);
        set_umat_spec(r, "g", "u");
        set_ndiam_spec(r, "g", "f", 2, nullptr, nullptr);
        set_reclab_spec(r, "g", "f", 0, -1, 0, nullptr);
        set_ldgr_spec(r, "g", "p", -1);
        set_ldgrc_spec(r, "g", "p", 0, "f", 2, nullptr, nullptr);
        set_ldgrcld_spec(r, "g", "p", -1, 1, "cl", "f", 2, nullptr, nullptr, 0);
        set_ldgrv_spec(r, "g", 2, "p", 2, nullptr, nullptr, -1);
        set_hst_spec(r, "g", 0, "p", 2, nullptr, nullptr, -1, 0, nullptr);
        set_hst_spec(r, "g", 1, "q", 2, nullptr, nullptr, -1, 0, nullptr);
        set_func1_spec(r, "g", 1, "p", -1);
        set_gcolor_spec(r, "g", "p", 1);
        set_freetext_spec(r, "g", "a", 0, 0, 0, -1, -1, "t");
        set_freetext_spec(r, "g", "b", 0, 0, 0, -1, -1, "t");
        set_freepolygon_spec(r, "g", "p", "pts", -1, -1);
        // Clears the 1 left by the setters, so that afterwards a nonzero flag can only come from
        // the remover.
        for (auto &spec : g->specs)
            spec->flags = 0;
    };
    // The removers differ in how they match. The index given to remove_saxis_spec does not narrow
    // anything: 0 flags the specs at 0 and 3. remove_ldgr_spec takes types 37, 38 and 41 of one
    // name together, but leaves 39 to remove_ldgrv_spec. For that one and remove_hst_spec, -1
    // means any index, and for the latter a null name means any name. A null name given to
    // remove_freepolygon_spec matches nothing. Finding no match still returns 0.
    const std::vector<remover_case> cases = {
        {[&] { return remove_axis_spec(r, "g", "x"); }, {"0 x -1 2"}},
        {[&] { return remove_saxis_spec(r, "g", 0, "x"); }, {"9 x 0 2", "9 x 3 2"}},
        {[&] { return remove_nplc_spec(r, "g", "x"); }, {"10 x -1 2"}},
        {[&] { return remove_datplc_spec(r, "g", "p"); }, {"4 p 0 2", "4 p 2 2"}},
        {[&] { return remove_ndatplc_spec(r, "g", "p"); }, {"51 p 1 2"}},
        {[&] { return remove_traj_spec(r, "g", "p"); }, {"5 p -1 2"}},
        {[&] { return remove_nconn_spec(r, "g", "p"); }, {"7 p -1 2"}},
        {[&] { return remove_cntr_spec(r, "g", "p"); }, {"6 p -1 2"}},
        {[&] { return remove_rlab_spec(r, "g", "p"); }, {"31 p -1 2"}},
        {[&] { return remove_fval_spec(r, "g", "p"); }, {"32 p -1 2"}},
        {[&] { return remove_umat_spec(r, "g"); }, {"13  -1 2"}},
        {[&] { return remove_ndiam_spec(r, "g"); }, {"16  -1 2"}},
        {[&] { return remove_reclab_spec(r, "g"); }, {"35  -1 2"}},
        {[&] { return remove_ldgr_spec(r, "g", "p"); }, {"37 p -1 2", "38 p 0 2", "41 p 1 2"}},
        {[&] { return remove_ldgrv_spec(r, "g", "p", 3); }, {}},
        {[&] { return remove_ldgrv_spec(r, "g", "p", -1); }, {"39 p 2 2"}},
        {[&] { return remove_hst_spec(r, "g", nullptr, -1); }, {"50 p 0 2", "50 q 1 2"}},
        {[&] { return remove_hst_spec(r, "g", nullptr, 1); }, {"50 q 1 2"}},
        {[&] { return remove_hst_spec(r, "g", "p", -1); }, {"50 p 0 2"}},
        {[&] { return remove_func1_spec(r, "g", -1, nullptr); }, {"150 p 1 2"}},
        {[&] { return remove_gcolor_spec(r, "g", "p"); }, {"40 p -1 2"}},
        {[&] { return remove_freetext_spec(r, "g"); }, {"201 a -1 2", "201 b -1 2"}},
        {[&] { return remove_freepolygon_spec(r, "g", "p"); }, {"200 p -1 2"}},
        {[&] { return remove_freepolygon_spec(r, "g", nullptr); }, {}},
    };
    for (size_t c = 0; c < cases.size(); c++) {
        // The list is rebuilt for each case, since the flags set by one remover would show up in
        // the next.
        fill();
        ASSERT_EQ(27u, g->specs.size());
        ASSERT_EQ(0, cases[c].remove()) << "case " << c;
        std::vector<std::string> flagged;
        for (const std::string &key : spec_keys(*g))
            if (key.ends_with(" 2"))
                flagged.push_back(key);
        EXPECT_EQ(cases[c].flagged, flagged) << "case " << c;
    }
    EXPECT_EQ(ERR_NOT_FOUND, remove_axis_spec(r, "nothing", "x"));
}

TEST_F(Settings, ViewpointAndDisplayMasks)
{
    // The values are all different, so a getter that swaps two angles or coordinates would fail
    // the comparison.
    ASSERT_EQ(0, set_viewpoint(sys(), "g", 0.5f, -0.25f, point3{0.1f, 0.2f, 0.01f}));
    float xy = 0, yz = 0;
    point3 offset;
    ASSERT_EQ(0, get_viewpoint(sys(), "g", &xy, &yz, &offset));
    EXPECT_EQ((std::vector<float>{0.1f, 0.2f, 0.01f, 0.5f, -0.25f}), (std::vector<float>{offset.x, offset.y, offset.z, xy, yz}));

    uint32_t mask = 0;
    // With four subgraphs, 4 is still accepted and 5 is not, which makes the valid range 0 to 4
    // here.
    ASSERT_EQ(0, set_display_mask(sys(), "g", 4, 0x30u));
    ASSERT_EQ(0, get_display_mask(sys(), "g", 4, &mask));
    EXPECT_EQ(0x30u, mask);
    for (int outside : {5, -1}) {
        EXPECT_EQ(ERR_BAD_PARAMETERS, set_display_mask(sys(), "g", outside, 1));
        EXPECT_EQ(ERR_BAD_PARAMETERS, get_display_mask(sys(), "g", outside, &mask));
    }
    EXPECT_EQ(ERR_NOT_FOUND, set_viewpoint(sys(), "nothing", 0, 0, point3{}));
}

TEST_F(Settings, TheBackgroundImageIsKeptByNameAndFoundByPath)
{
    make_image("img", 40, 30);
    ASSERT_EQ(0, run("mkdir sub").result);
    std::string name;
    image_record *found = nullptr;
    // A failed call must leave no trace, so the lookup that follows still finds no image.
    EXPECT_EQ(ERR_NOT_FOUND, set_background_image(sys(), "g", "missing", 0, 0, 0, 0));
    EXPECT_EQ(ERR_NOT_FOUND, find_background_image(*g, &found));

    // A width or height of zero or less takes the image's own size: 0 becomes 40 and -5 becomes
    // 30. The call after this one passes 10 and 20, which are kept as given.
    ASSERT_EQ(0, set_background_image(sys(), "g", "img", 2, 3, 0, -5));
    EXPECT_EQ((std::vector<int32_t>{2, 3, 40, 30}), (std::vector<int32_t>{g->bg_x0, g->bg_y0, g->bg_width, g->bg_height}));
    ASSERT_EQ(0, set_background_image(sys(), "g", "img", 2, 3, 10, 20));
    EXPECT_EQ((std::vector<int32_t>{10, 20}), (std::vector<int32_t>{g->bg_width, g->bg_height}));
    ASSERT_EQ(0, get_background_image(sys(), "g", name));
    EXPECT_EQ("img", name);
    // The absolute path is stored beside the name the caller used. It is what lets the lookup work
    // after the current directory changes.
    EXPECT_EQ("/img", g->bg_image_path);

    // The image is found from anywhere, and not at all once it is gone.
    ASSERT_EQ(0, run("cd sub").result);
    ASSERT_EQ(0, find_background_image(*g, &found));
    EXPECT_EQ(40, found->width);
    ASSERT_EQ(0, run("rm /img").result);
    EXPECT_EQ(ERR_NOT_FOUND, find_background_image(*g, &found));
    // The pointer still held the image from the lookup before, so a failed lookup has to reset it
    // to null.
    EXPECT_EQ(nullptr, found);
    // Puts something of another type at the same path. The lookup checks what it finds and answers
    // with a different error from the one for a missing image.
    make_frame("/img", {{1}});
    EXPECT_EQ(ERR_TYPE_OR_USAGE, find_background_image(*g, &found));

    // The current directory is now "/sub", so the structure has to be named by its full path from
    // here on.
    ASSERT_EQ(0, remove_background_image(sys(), "/g"));
    ASSERT_EQ(0, get_background_image(sys(), "/g", name));
    EXPECT_EQ("", name);
    // Removing the image clears its name but leaves the size fields as they were.
    EXPECT_EQ(10, g->bg_width);
    EXPECT_EQ(ERR_NOT_FOUND, find_background_image(*g, &found));
}

TEST_F(Settings, ScalesAreListedForTheLastLayer)
{
    ASSERT_EQ(0, set_axis_spec(sys(), "g", "x", 2, "fx", nullptr, nullptr, 0));
    ASSERT_EQ(0, set_bar_spec(sys(), "g", "b", -1, 1, 2, nullptr, nullptr, nullptr));
    ASSERT_EQ(0, set_ndiam_spec(sys(), "g", "d", 2, nullptr, nullptr));
    ASSERT_EQ(0, set_axis_spec(sys(), "g", "y", 2, "fy", nullptr, nullptr, 0));
    ASSERT_EQ(0, set_nsize_spec(sys(), "g", 1, 0));
    // Only scales of this layer are listed, so the number has to match the layer passed to
    // set_primitive_scale below.
    g->last_layer = 1;
    // The first three specs get a scale in layer 1 and the y axis gets one in layer 0 only. The
    // lower limit is the spec's place in the list, which ties each result to its spec. The size
    // spec gets none.
    for (size_t s = 0; s < 4; s++)
        ASSERT_EQ(0, set_primitive_scale(*g->specs[s], s == 3 ? 0 : 1, static_cast<float>(s), 10.0f));

    std::vector<named_scale> scales;
    ASSERT_EQ(0, get_primitive_scales(sys(), "g", PRIM_ANY, scales));
    std::vector<std::string> seen;
    for (const named_scale &scale : scales)
        seen.push_back(scale.name + " " + float_text(scale.min) + " " + float_text(scale.max));
    // The y axis and the size spec are missing, as neither has a scale in layer 1. An axis is
    // listed as name and field, "x_fx", and the diameter spec, which has no name, appears under
    // its field "d".
    EXPECT_EQ((std::vector<std::string>{"x_fx 0 10", "b 1 10", "d 2 10"}), seen);
    ASSERT_EQ(0, get_primitive_scales(sys(), "g", PRIM_BAR, scales));
    // The vector still held three entries from the call before, so a size of 1 also shows that the
    // function replaces its contents.
    ASSERT_EQ(1u, scales.size());
    EXPECT_EQ("b", scales[0].name);
}

TEST(Axes, LettersAndNumbers)
{
    const std::vector<std::pair<const char *, int>> letters = {{"x", 0}, {"y", 1}, {"z", 2}, {"w", -1},
                                                               {"X", -1}, {"xy", -1}, {"", -1}, {nullptr, -1}};
    for (const auto &[letter, expected] : letters) {
        // Starting from 7 proves that axis_number writes -1 on failure instead of leaving the
        // variable untouched.
        int number = 7;
        EXPECT_EQ(expected < 0 ? ERR_GENERAL : 0, axis_number(letter, &number));
        EXPECT_EQ(expected, number);
    }
    // Runs one step past both ends of the valid range 0 to 2.
    for (int number = -1; number <= 3; number++) {
        const char *letter = nullptr;
        int r = axis_letter(number, &letter);
        if (number >= 0 && number <= 2) {
            EXPECT_EQ(0, r);
            // The letters x, y and z follow each other in ASCII, so 'x' + 1 is 'y'. The temporary
            // string lives until the end of the statement, long enough for the comparison.
            EXPECT_STREQ(std::string(1, static_cast<char>('x' + number)).c_str(), letter);
        } else {
            EXPECT_EQ(ERR_GENERAL, r);
        }
    }
}

}  // namespace
}  // namespace ril
