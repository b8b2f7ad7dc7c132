// The graphics words: what each stores from its options, what the module
// refuses before anything changes, and the engine-wide view switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/graphics_module.h"
#include "graphics/views/view_flags.h"
#include "kernel/interpreter/tokens.h"
#include "testing/field_fixtures.h"

namespace ril {
namespace {

// Fixture for single command lines against one graphic structure. Set-up makes "g", initialises it
// as a vector graphic, gives it four subgraphs and stores the float field "f" as 1, 2, 3, 4.
// Expected scales of (1,4) are therefore the smallest and largest value of "f".
class GraphicsWords : public GraphicHost {
protected:
    void SetUp() override
    {
        GraphicHost::SetUp();
        g = make("g");
        ASSERT_EQ(0, init_vector_graphic(sys(), "g", nullptr));
        for (int i = 0; i < 4; i++)
            ASSERT_EQ(0, add_subgraph(sys(), "g", nullptr));
        ASSERT_EQ(0, put_float_field(sys(), "f", {1, 2, 3, 4}));
    }

    // One line through the module alone: its own answer.
    int word(const char *line)
    {
        const char *rest = nullptr;
        // A line the tokenizer refuses never reaches the module. Its non-zero result is returned
        // as the line's answer, so an expected error code can come from either stage.
        int r = tokenize_line(line, &rest, list_option_words, list_option_ends);
        if (r)
            return r;
        module_call call{sys(), first_token(), &reply, rest, nullptr, 0};
        return graphics_commands(call);
    }

    // The primitive record of a type a line leaves in an emptied list, after "rc N: "
    // when the line answers N (a failing update keeps the setting).
    std::string stored(const char *line, int type)
    {
        // Emptying the list first means that a record found below was stored by this line and not
        // by an earlier case.
        g->specs.clear();
        int r = word(line);
        // The answer is kept beside the record because a line can fail and still store. "rc -1:
        // type 4 ..." is a record left by a line that answered -1, while "rc -3: none" stored
        // nothing of that type.
        std::string answer = r ? "rc " + std::to_string(r) + ": " : "";
        // The first record of the wanted type is dumped and records of other types are passed
        // over. "none" therefore means none of this type, not an empty list.
        for (const auto &spec : g->specs)
            if (spec->type == type)
                return answer + dump_spec(*spec);
        return answer + "none";
    }

    // Set by SetUp. The tests read and clear its members directly, without going through the
    // module.
    graphic_structure *g = nullptr;
    ret_buffer *reply = nullptr;
};

TEST_F(GraphicsWords, OptionsBecomeTheSettingsFields)
{
    // Each case pairs a line with the full dump of its record, so a field that changes unasked
    // also fails. The dumps show where options land: "-v 0.5" of cntr goes to min, and "-max 8" of
    // ngray fills both max and max_text and gives the scale (0,8). The topo case answers 0 yet
    // leaves no topo record.
    const struct {
        const char *line;
        int type;
        const char *want;
    } cases[] = {
        // -sca defaults to data; a repeated option keeps its last value.
        {"axis g -ax x -f f -step 2 -step 3", PRIM_AXIS,
         "type 0 name \"x\" index -1 field \"f\" min_text \"\" max_text \"\" min 0 max 0 number 3 scaling 2 text \"\" fg -1 bg -1 option 0 flags 0 scales [(1,4)]"},
        // An option word after an option is no value: nothing is stored.
        {"axis g -ax -f -sca abs", PRIM_AXIS, "rc -3: none"},
        {"saxis g -ax y -inx 2 -sca SOM -f f", PRIM_SAXIS,
         "type 9 name \"y\" index 2 field \"f\" min_text \"\" max_text \"\" min 0 max 0 number 0 scaling 2 text \"\" fg -1 bg -1 option 0 flags 0 scales [(1,4)]"},
        // Colours: -1 when not given, white for a word that is none.
        {"datplc g -n p -ax x -f f -co notacolour", PRIM_DATPLC,
         "rc -1: type 4 name \"p\" index 0 field \"f\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg 1001 bg -1 option 0 flags 0 scales []"},
        {"cntr g -n k -f f -v 0.5 -co 17 -t 3", PRIM_CNTR,
         "rc -104: type 6 name \"k\" index -1 field \"f\" min_text \"\" max_text \"\" min 0.5 max 0 number -1 scaling 3 text \"\" fg 1007 bg -1 option 0 flags 0 scales []"},
        {"nconn g -n c -c cl -nolab", PRIM_NCONN,
         "rc -104: type 7 name \"c\" index -1 field \"cl\" min_text \"\" max_text \"\" min 0 max 1.01 number -1 scaling 1 text \"\" fg -1 bg -1 option 0 flags 0 scales []"},
        {"traj g -n t -c cl -d off -min 10 -max 12 -step 2 -co gray_300", PRIM_TRAJ,
         "rc -104: type 5 name \"t\" index -1 field \"\" min_text \"\" max_text \"\" min 10 max 12 number -1 scaling 2 text \"cl off\" fg 44 bg -1 option 0 flags 0 scales []"},
        {"layer g -l 3", PRIM_LAYER,
         "type 1 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -2 scaling 3 text \"\" fg -1 bg -1 option 0 flags 0 scales []"},
        {"topo g -c cl -all -on -off", PRIM_TOPO, "none"},
        {"nshape g circle -expr 'f' > 2; polygon", PRIM_NSHAPE,
         "type 14 name \"\" index -1 field \"polygon\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"'f' > 2\" fg -1 bg -1 option 0 flags 0 scales []"},
        {"nsize g", PRIM_NSIZE,
         "type 11 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 1 max 0 number -1 scaling 0 text \"\" fg -1 bg -1 option 0 flags 0 scales []"},
        {"ncolor g", PRIM_NCOLOR,
         "type 17 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -1 scaling -1 text \"\" fg -1 bg -1 option 0 flags 0 scales []"},
        {"ngray g -f f -rgb -sca abs -max 8", PRIM_NGRAY,
         "type 15 name \"\" index 1 field \"f\" min_text \"\" max_text \"8\" min 0 max 8 number -1 scaling 4 text \"\" fg -1 bg -1 option 0 flags 0 scales [(0,8)]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.want, stored(c.line, c.type)) << c.line;
}

// A refused line changes nothing: no spec, no layer scale table.
TEST_F(GraphicsWords, RefusedLinesStoreNothing)
{
    // Lines that must answer ERR_BAD_PARAMETERS: an option lacking its value, a needed option left
    // out, or a number out of range. Some sit just past a limit, since layer 31 is refused here
    // while LayerTakesItsFirstLayer accepts 30, and a -min of -3 is refused while -1 is accepted
    // there. 99999999999 does not fit in 32 bits.
    const char *lines[] = {
        "layer g",
        "layer g -l -1",
        "layer g -l 31",
        "layer g -l 1000000000",
        "layer g -l 1 -min -3",
        "layer g -l 99999999999",
        "traj g -n t -c cl -min 5",
        "traj g -n t -c cl -max -1 -min 5",
        "nconn g -n c -c cl -min .5",
        "nsize g -v -.5",
        "ncolor g -fg",
        "axis g -ax x -sca",
        "nplc g -ax x -f",
        "topo g",
        "topo g -on -c cl -x",
        "nshape g -expr 'f' > 2;",
        "sons g -up",
        "nvsbl g -v",
        "umat g",
        "ngray g -rgb",
        "cntr g -f f",
        "mkgrp h -s m -d f",
    };
    for (const char *line : lines) {
        // Cleared for each line, so one line that wrongly stores a record does not make the
        // following lines fail as well.
        g->specs.clear();
        EXPECT_EQ(ERR_BAD_PARAMETERS, word(line)) << line;
        EXPECT_TRUE(g->specs.empty()) << line;
    }
    // Checked once after the loop: had one of the layer lines above set its layer before being
    // refused, this would no longer be 0.
    EXPECT_EQ(0, g->last_layer);
    // The refused mkgrp line must not leave a half-made structure under its new name.
    EXPECT_EQ(nullptr, structure("h"));
    // Command words are matched by case: "mkgrp" above is known and fails on its parameters, while
    // "MKGRP" is not known at all.
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, word("MKGRP h"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, word("en"));
}

TEST_F(GraphicsWords, GprojSwitchesAsItReads)
{
    // The later checks start from both switches being on, so this is tested before a word changes
    // them.
    EXPECT_EQ(1, net_view_rotate);
    EXPECT_EQ(1, net_view_sort);
    EXPECT_EQ(0, word("gproj"));
    // Words act from left to right and the last one for a switch wins: sort goes off and on again
    // and ends at 1, while rotate goes off and stays at 0.
    EXPECT_EQ(0, word("gproj -sort -rotate +sort"));
    EXPECT_EQ(0, net_view_rotate);
    EXPECT_EQ(1, net_view_sort);
    // Reading stops at "sideways". By then +rotate has set 1 and -sort has set 0; the closing
    // +sort is not reached, so sort stays 0.
    EXPECT_EQ(ERR_BAD_PARAMETERS, word("gproj +rotate -sort sideways +sort"));
    EXPECT_EQ(1, net_view_rotate);
    EXPECT_EQ(0, net_view_sort);  // the words before the bad one count
    // The switches are engine-wide and not part of "g", so the test puts them back itself after
    // leaving sort off.
    reset_net_view_flags();
    EXPECT_EQ(1, net_view_sort);
}

TEST_F(GraphicsWords, LayerTakesItsFirstLayer)
{
    // The steps run in order on the same structure. Without -min the first layer equals the last,
    // so "-l 2" gives 2 and 2. With "-min -1" the first layer is still the 2 of the step before,
    // while "-min 0" is taken as a real layer.
    const struct {
        const char *line;
        int32_t last, first;
    } steps[] = {{"layer g -l 2", 2, 2}, {"layer g -l 4 -min -1", 4, 2}, {"layer g -l 3 -min 0", 3, 0},
                 {"layer g -l 30 -min 30", 30, 30}};
    for (const auto &s : steps) {
        // A refused step ends the test, because a later step can rest on the layers this one
        // leaves.
        ASSERT_EQ(0, word(s.line)) << s.line;
        EXPECT_EQ(s.last, g->last_layer) << s.line;
        EXPECT_EQ(s.first, g->first_layer) << s.line;
    }
}

}  // namespace
}  // namespace ril
