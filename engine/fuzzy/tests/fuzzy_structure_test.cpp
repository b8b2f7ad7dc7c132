/*
 * Checks the words mkfz and addfzs from the command line down to the entries they leave behind;
 * the other fuzzy words appear only in lines that must be refused. A test puts its input fields
 * into the name space, runs lines through the fuzzy module alone, and compares the result code
 * with what the frames and the graphic then hold. Order matters within a test: addfzs looks up
 * S.sets, so mkfz S has to run first. Refused lines are followed by a look at the name space,
 * since a correct code alone would not show that nothing was changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzzy/fuzzy_structure.h"
#include "fuzzy/tests/fuzzy_host.h"
#include "graphics/tests/graphic_dump.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using texts = std::vector<std::string>;

class FuzzyWords : public FuzzyHost {};

TEST_F(FuzzyWords, OtherWordsGoOnDownTheChain)
{
    // Near misses of real words: one letter too many, upper case, and words that belong elsewhere.
    // A match by prefix or without regard to case would fail here.
    for (const char *line : {"mkfzz S", "MKFZ S", "fuzzy S", "mkgrp S", "calc S"})
        EXPECT_EQ(ERR_UNKNOWN_COMMAND, run(line)) << line;
    EXPECT_FALSE(exists("S"));
}

TEST_F(FuzzyWords, RefuseLinesTheirGrammarDoesNotTake)
{
    // Structure and set exist beforehand, so a refusal below comes from the grammar and not from a
    // failed lookup.
    run_all({"mkfz S", "addfzs S -fs a -t 3"});
    const char *refused[] = {
        // The structure name is required.
        "mkfz", "addfzs", "initfz", "setfzs", "getfzpnt", "calcfz",
        // Tokens that are no option of the word.
        "addfzs S -fs b -t 3 -lock", "addfzs S b -t 3", "initfz S -v 1", "initfz S a",
        "setfzs S -fs a -vals 1=0.5; extra", "getfzpnt S -fs a", "calcfz S -f x -dout o -lock",
        // A required option not given, or without its value at the line's end.
        "setfzs S -vals 1=0.5;", "setfzs S -fs a", "setfzs S -fs a -lock", "calcfz S -f x",
        "calcfz S -dout o", "calcfz S -f x -dout",
        // Malformed numbers.
        "getfzpnt S -v 1e", "getfzpnt S -v -.5", "getfzpnt S -v +1", "getfzpnt S -v",
    };
    for (const char *line : refused)
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(line)) << line;
    // Several refused lines carry a valid 1=0.5 for this set; zeros show that none of it was
    // applied before the refusal.
    EXPECT_EQ((floats{0, 0, 0}), points("a"));
}

TEST_F(FuzzyWords, AddfzsTakesTheFourTypesAndFillsTheSetWithZeros)
{
    ASSERT_EQ(0, run("mkfz S"));
    // 5 and 0 are numbers but no set type, 3x and +3 are not plain digits, and 99999999999 does
    // not fit 32 bits. In the last two lines -fs has no name after it.
    const char *refused[] = {"addfzs S -fs a -t 5", "addfzs S -fs a -t 0", "addfzs S -fs a -t -2",
                             "addfzs S -fs a -t 3x", "addfzs S -fs a -t +3", "addfzs S -fs a -t 99999999999",
                             "addfzs S -fs a", "addfzs S -t 3", "addfzs S -fs -t 3", "addfzs S -t 3 -fs"};
    for (const char *line : refused)
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(line)) << line;
    EXPECT_TRUE(members_of("S.sets").empty());

    run_all({"addfzs S -fs g -t 2", "addfzs S -fs t -t 3", "addfzs S -fs r -t 4", "addfzs S -fs s -t 8"});
    // Members stay in the order they were added, not sorted by name; initfz places sets by this
    // order.
    EXPECT_EQ((texts{"g", "t", "r", "s"}), members_of("S.sets"));
    // Item 0 is the type and the parameters follow, so type 2 gives 3 items and type 8 gives 9.
    EXPECT_EQ((floats{2, 0, 0}), floats_at("S.sets.g"));
    EXPECT_EQ((floats{8, 0, 0, 0, 0, 0, 0, 0, 0}), floats_at("S.sets.s"));

    EXPECT_EQ(ERR_ENTRY_EXISTS, run("addfzs S -fs t -t 4"));
    // The refused type 4 would have had five items; the old set keeps its type and its four.
    EXPECT_EQ((floats{3, 0, 0, 0}), floats_at("S.sets.t"));
    // The code comes from reading T.sets, before a vector is allocated.
    EXPECT_EQ(ERR_NOT_FOUND, run("addfzs T -fs t -t 3"));
    // The full field name is held to 50 characters.
    EXPECT_EQ(ERR_BAD_FIELD_NAME, run("addfzs S -fs a_set_name_that_makes_the_full_name_too_long -t 3"));
}

// The structure and its graphic: one subgraph of a vector structure, the
// node settings of a vector structure and one sub-axis along x.
TEST_F(FuzzyWords, MkfzMakesTheStructureWithItsGraphic)
{
    ASSERT_EQ(0, run("mkfz S"));
    const name_entry *s = find("S");
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(USAGE_VDATA, s->usage);
    EXPECT_EQ((texts{"sets", "ranges", "grp"}), members_of("S"));
    EXPECT_EQ(USAGE_VDATA, find("S.sets")->usage);
    EXPECT_EQ(USAGE_DATA, find("S.ranges")->usage);
    EXPECT_EQ((floats{0}), floats_at("S.ranges.min"));
    EXPECT_EQ((floats{1}), floats_at("S.ranges.max"));

    graphic_structure *g = graphic();
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(GRAPHIC_VIEW_VECTOR, g->header.view_mode);
    EXPECT_EQ("", g->data_name);
    EXPECT_EQ(1u, g->subgraphs.size());
    // The last spec is the sub-axis: its texts 0.0 and 1.0 and the number 10 are what
    // make_fuzzy_graphic passes.
    const texts specs{
        "type 14 name \"\" index -1 field \"rectangle\" min_text \"\" max_text \"\" min 0 max 0 number -1 "
        "scaling -1 text \"\" fg -1 bg -1 option 0 flags 0 scales []",
        "type 17 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0 max 0 number -1 "
        "scaling -1 text \"\" fg 1000 bg 1001 option 0 flags 0 scales []",
        "type 11 name \"\" index -1 field \"\" min_text \"\" max_text \"\" min 0.1 max 0 number -1 "
        "scaling 1 text \"\" fg -1 bg -1 option 0 flags 0 scales []",
        "type 9 name \"x\" index 0 field \"\" min_text \"0.0\" max_text \"1.0\" min 0 max 1 number 10 "
        "scaling 4 text \"\" fg -1 bg -1 option 0 flags 0 scales [(0,1)]"};
    EXPECT_EQ(specs, dump_specs(*g));
    EXPECT_EQ((texts{"id 0 index 0 layer 0 visible 1 at (0,0,0) size 0.1 diameter 1 shape 2 corners "
                     "[(-0.05,-0.05,0) (0.05,-0.05,0) (-0.05,0.05,0) (0.05,0.05,0)] fill 1001 ramp 0 line 1000"}),
              dump_subgraphs(*g));
}

TEST_F(FuzzyWords, MkfzOnAnExistingStructureDoesNothing)
{
    run_all({"mkfz S", "addfzs S -fs a -t 3"});
    // With the graphic gone, any attempt to complete the existing structure would show as a new
    // S.grp.
    ASSERT_EQ(0, remove_entry_with_references(sys(), "S.grp"));
    // A valid float field, because fuzzy_create checks the field before it looks for S. If the
    // range were taken after all, max would read 9 instead of 1.
    add_floats("d", "v", {2, 9});
    ASSERT_EQ(0, run("mkfz S -f d.v"));
    EXPECT_EQ(nullptr, graphic());
    EXPECT_EQ((floats{1}), floats_at("S.ranges.max"));
    EXPECT_EQ((texts{"a"}), members_of("S.sets"));
    // Nor does a name that some other entry has.
    ASSERT_EQ(0, run("mkfz d"));
    EXPECT_FALSE(exists("d.sets"));
}

TEST_F(FuzzyWords, MkfzTakesTheRangeFromTheField)
{
    // The first item is neither extreme, so the whole field has to be searched.
    add_floats("d", "v", {4, -2.5f, 7});
    ASSERT_EQ(0, run("mkfz S -f d.v"));
    EXPECT_EQ((floats{-2.5f}), floats_at("S.ranges.min"));
    EXPECT_EQ((floats{7}), floats_at("S.ranges.max"));
    // range_from_field removes the unit range first, so this is a newly made frame whose usage
    // needs its own check.
    EXPECT_EQ(USAGE_DATA, find("S.ranges")->usage);
    EXPECT_FALSE(exists("/_fz_mm"));

    graphic_structure *g = graphic();
    ASSERT_NE(nullptr, g);
    // Still four specs: the second set_saxis_spec call replaces the 0 to 1 axis and does not add
    // another.
    EXPECT_EQ((texts{"14  -1 0", "17  -1 0", "11  -1 0", "9 x 0 0"}), spec_keys(*g));
    // The axis keeps the names of the range fields as its texts, while the scale holds the values
    // read through them, -2.5 and 7.
    EXPECT_EQ("type 9 name \"x\" index 0 field \"\" min_text \"S.ranges.min\" max_text \"S.ranges.max\" "
              "min 0 max 0 number 10 scaling 2 text \"\" fg -1 bg -1 option 0 flags 0 scales [(-2.5,7)]",
              dump_spec(*g->specs.back()));
    EXPECT_EQ(1u, g->subgraphs.size());
}

TEST_F(FuzzyWords, MkfzReadsTheFieldNameOnlyAsAName)
{
    // A name the command language would read again: "$1" substituted, ";"
    // the end of a list.
    ASSERT_EQ(0, create_data_frame(sys(), "e"));
    void *data = nullptr;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_FLOAT, 2, &data));
    static_cast<float *>(data)[0] = 3;
    static_cast<float *>(data)[1] = 5;
    ASSERT_EQ(0, insert_field(sys(), nullptr, "e.v$1;", TYPE_FLOAT, USAGE_FIELD, 2, data));
    // The linked frame would also gather what a leftover work frame held.
    add_floats("/_fz_mm", "stale", {-100});

    ASSERT_EQ(0, run("mkfz S -f e.v$1;"));
    // Had the stale field been gathered too, the minimum would be -100.
    EXPECT_EQ((floats{3}), floats_at("S.ranges.min"));
    EXPECT_EQ((floats{5}), floats_at("S.ranges.max"));
    EXPECT_FALSE(exists("/_fz_mm"));
}

TEST_F(FuzzyWords, MkfzWithoutAFieldKeepsTheUnitRange)
{
    add_floats("d", "v", {4, 9});
    // Here -f without a value counts as no field given, unlike the options that other words
    // require.
    ASSERT_EQ(0, run("mkfz B -f"));
    EXPECT_EQ((floats{0}), floats_at("B.ranges.min"));
    EXPECT_EQ((floats{1}), floats_at("B.ranges.max"));
    graphic_structure *g = graphic("B.grp");
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(SCALING_ABS, g->specs.back()->scaling);
    // A word or an option mkfz does not know is refused before anything is made.
    for (const char *line : {"mkfz C d.v -f d.v", "mkfz D -lock -f d.v", "mkfz E -f d.v -nn 7"}) {
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(line)) << line;
        // The character after "mkfz " is the structure's name; each line has its own, so a
        // leftover is blamed on the right line.
        EXPECT_FALSE(exists(std::string(1, line[5]))) << line;
    }
}

// A field that is missing, a frame or texts gives no range: refused with a
// line before anything is made.
TEST_F(FuzzyWords, MkfzRefusesAFieldWithoutARange)
{
    add_floats("d", "v", {4, 9});
    add_strings("s", "t", {"a", "b"});
    const struct {
        const char *line;
        int code;
        const char *detail;
    } cases[] = {
        {"mkfz A -f nosuch.field", ERR_NOT_FOUND, "No entry named nosuch.field"},
        {"mkfz A -f s.t", ERR_DATA_TYPES, "s.t is a string field: mkfz -f takes the range of an int or float field"},
        {"mkfz A -f d", ERR_TYPE_OR_USAGE, "d is a data frame"},
    };
    for (const auto &c : cases) {
        // The base class's run also returns the printed lines. Its result is only ERR_REPORTED, so
        // the real code has to be found in the text.
        const KernelHost::line_run r = KernelHost::run(c.line);
        EXPECT_EQ(ERR_REPORTED, r.result) << c.line;
        // Must stop the test: with fewer than two lines the index size() - 2 below would wrap
        // around.
        ASSERT_GE(r.printed.size(), 2u) << c.line;
        EXPECT_NE(std::string::npos, r.printed[r.printed.size() - 2].find(std::to_string(c.code))) << c.line;
        EXPECT_NE(std::string::npos, r.printed.back().find(c.detail)) << r.printed.back();
        EXPECT_FALSE(exists("A")) << c.line;
    }
    EXPECT_FALSE(exists("/_fz_mm"));
}

TEST_F(FuzzyWords, MkfzAnswersTheNameSpaceErrors)
{
    EXPECT_EQ(ERR_NO_DIRECTORY, run("mkfz nosuch/S"));
    ASSERT_EQ(0, make_directory(sys(), "dir"));
    ASSERT_EQ(0, run("mkfz dir/S"));
    // The graphic is the last part made, and its name is built by appending to the full path, so
    // the directory carries over.
    EXPECT_TRUE(exists("dir/S.grp"));
}

}  // namespace
}  // namespace ril
