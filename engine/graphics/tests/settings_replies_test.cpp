// Display modes and settings lines: each display word reaches its own bit,
// the lines of the kinds that carry conditions, numbers cut and clamped, the
// "C" locale, and the event line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphic_host.h"
#include "graphics/words/graphic_events.h"
#include "graphics/settings/settings_replies.h"
#include "testing/decimal_comma.h"

namespace ril {
namespace {

// Most tests here work on structures made through the host, while the line tests for single specs
// call write_spec_line on bare primitive_spec values and need no structure at all.
class SettingsReplies : public GraphicHost {};

// Every word sets its bit alone (masks cleared first) and clears it alone.
TEST_F(SettingsReplies, EachDisplayWordSwitchesItsOwnBit)
{
    graphic_structure *g = make("g");
    for (const display_mode_word &w : display_mode_words) {
        // Starting from zero makes a word that sets a second bit, or the right bit in the wrong
        // mask, show up as a mismatch in the loop below.
        for (uint32_t &mask : g->display_modes)
            mask = 0;
        ASSERT_EQ(0, run(std::string("en g ") + w.word).result) << w.word;
        for (int k = 0; k < display_mask_count; k++)
            EXPECT_EQ(k == w.mask ? w.bit : 0u, g->display_modes[k]) << w.word << " mask " << k;
        // With a single bit set, the listing must be that word and one trailing blank, so a table
        // entry that shares its bit with another word cannot pass unnoticed.
        std::string listed;
        ASSERT_EQ(0, list_display_modes(sys(), "g", listed));
        EXPECT_EQ(std::string(w.word) + " ", listed);
        // The clearing half starts from all ones for the same reason: each bit lost besides w.bit
        // is visible, and the other masks must keep 0xFFFFFFFF.
        for (uint32_t &mask : g->display_modes)
            mask = 0xFFFFFFFFu;
        ASSERT_EQ(0, run(std::string("dis g ") + w.word).result) << w.word;
        for (int k = 0; k < display_mask_count; k++)
            EXPECT_EQ(k == w.mask ? ~w.bit : 0xFFFFFFFFu, g->display_modes[k]) << w.word << " mask " << k;
    }
}

TEST_F(SettingsReplies, AllTouchesMasksZeroToThreeOnly)
{
    graphic_structure *g = make("g");
    // Mask 4 gets a pattern that is neither empty nor full, so both clearing and filling it by
    // mistake would change the value.
    g->display_modes[4] = 0x5u;
    ASSERT_EQ(0, run("dis g all").result);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0x5u}),
              std::vector<uint32_t>(g->display_modes, g->display_modes + display_mask_count));
    // Upper and mixed case words are accepted, and several words may stand in one command. Masks 0
    // to 3 end full, while mask 4 still holds the 0x5 set above.
    ASSERT_EQ(0, run("en g ALL Fg all").result);
    EXPECT_EQ((std::vector<uint32_t>{~0u, ~0u, ~0u, ~0u, 0x5u}),
              std::vector<uint32_t>(g->display_modes, g->display_modes + display_mask_count));
}

// All fields except the type keep the defaults of primitive_spec, so a row below states just the
// fields that matter to it, and the expected line also shows what the defaults print.
primitive_spec spec_of(int32_t type)
{
    primitive_spec s;
    s.type = type;
    return s;
}

// The graphic's name is fixed to "g" and is only text in the line. A type that has no line form
// gives back the empty string.
std::string line_of(const primitive_spec &s)
{
    std::string line;
    write_spec_line(s, "g", line);
    return line;
}

// The kinds whose pieces depend on conditions, and the integers written
// from floats.
TEST_F(SettingsReplies, LinesFollowTheirConditions)
{
    // 3e9 lies above the largest int32_t, 2147483647. Converting such a float directly to an
    // integer is undefined in C++, so the writer has to clamp first; the second row expects the
    // two int32_t limits.
    const float big = 3e9f;
    // Not a number has no integer value either and is expected as 0 in the third row.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct row {
        primitive_spec spec;
        const char *line;
    };
    std::vector<row> rows;
    // fill is a generic parameter because every lambda passed in has its own type. The spec is
    // copied into the row, while the line stays a pointer, which is fine for string literals as
    // they live for the whole program.
    auto add = [&rows](int32_t type, auto fill, const char *line) {
        primitive_spec s = spec_of(type);
        fill(s);
        rows.push_back({s, line});
    };
    // Fractions are cut toward zero: -2.7 gives -2 and 3.9 gives 3. The text is split at its first
    // word: leading blanks go, "cl" follows -c, one blank is used up as separator and the rest,
    // with its second blank, follows -d.
    add(PRIM_TRAJ, [](primitive_spec &s) { s.name = "t"; s.min = -2.7f; s.max = 3.9f; s.scaling = 1; s.text = "  cl  dist more"; },
        "traj g -n t -min -2 -max 3 -co black -step 1 -c cl -d  dist more");
    add(PRIM_TRAJ, [big](primitive_spec &s) { s.name = "t"; s.min = big; s.max = -big; s.text = "cl"; s.field = "f"; },
        "traj g -n t -min 2147483647 -max -2147483648 -co black -step -1 -f f -c cl");
    // A trailing blank after the first word leaves nothing for -d, so that option is left out.
    add(PRIM_TRAJ, [nan](primitive_spec &s) { s.name = "t"; s.min = nan; s.text = "cl "; },
        "traj g -n t -min 0 -max 0 -co black -step -1 -c cl");
    add(PRIM_FVAL, [](primitive_spec &s) { s.field = "f"; s.scaling = 6; s.max = 2.99f; }, "fval g -f f -len 6 -fmt 2");
    // A max of 1e10 means no -max piece here, and the default scaling and number drop -l and -id;
    // the next row sets all three and gets them written, even for a scaling of 0.
    add(PRIM_RECLAB, [](primitive_spec &s) { s.field = "f"; s.max = 1e10f; }, "reclab g -f f");
    add(PRIM_RECLAB, [](primitive_spec &s) { s.field = "f"; s.scaling = 0; s.number = 2; s.max = 7.5f; s.text = "cl"; },
        "reclab g -f f -l 0 -id 2 -max 7 -c cl ");
    // An empty expression still gets its closing semicolon. A scaling of 0 adds nothing, and a
    // scaling of 1 adds -v in the next row.
    add(PRIM_NVSBL, [](primitive_spec &s) { s.scaling = 0; }, "nvsbl g -expr ; ");
    add(PRIM_NVSBL, [](primitive_spec &s) { s.text = "a > 1"; s.scaling = 1; }, "nvsbl g -expr a > 1; -v");
    add(PRIM_RLAB, [](primitive_spec &s) { s.name = "r"; }, "rlab g -n r -expr ;");
    // One text carries two fields here: "  a b" is split at blanks into -f a and -f b.
    add(PRIM_RNGPLT, [](primitive_spec &s) { s.name = "r"; s.number = 1; s.text = "  a b"; s.scaling = SCALING_DATA; s.min_text = "m"; s.option = 1; },
        "rngplt g -n r -inx 1 -co black  -f a -f b  -sca data  -min m -labs");
    add(PRIM_AXIS, [](primitive_spec &s) { s.name = "x"; s.field = "f"; s.scaling = SCALING_DATA; s.number = 5; },
        "axis g -ax x -f f  -sca data  -step 5 ");
    // Absolute scaling writes the numbers min and max and ignores min_text; the data-scaled rows
    // write the texts instead and leave out an empty one. The step is written even when it is 0.
    add(PRIM_AXIS, [](primitive_spec &s) { s.name = "y"; s.scaling = SCALING_ABS; s.min = -1; s.max = 2.5f; s.min_text = "ignored"; s.number = 0; },
        "axis g -ax y  -sca abs  -min -1.000000 -max 2.500000 -step 0 ");
    // A scaling of 9 is written as "data".
    add(PRIM_SAXIS, [](primitive_spec &s) { s.name = "z"; s.index = 2; s.scaling = 9; s.max_text = "M"; s.number = 1; },
        "saxis g -ax z -inx 2  -sca data  -max M -step 1");
    // Index 7 has no axis word, so -ax is followed by nothing, yet the option itself stays in the
    // line.
    add(PRIM_DATPLC, [](primitive_spec &s) { s.name = "p"; s.index = 7; s.field = "f"; s.fg = 1004; },
        "datplc g -n p -ax  -f f -co blue");
    // Colour 300 has no name to print and comes out as black, unlike 1004 above, which is blue.
    add(PRIM_HST, [](primitive_spec &s) { s.field = "h"; s.index = 3; s.fg = 300; s.scaling = SCALING_SOM; s.text = "xf"; },
        "hst g -inx 3 -d h -co black  -sca som  -x xf");
    add(PRIM_PMAT, [](primitive_spec &s) { s.index = 0; s.name = "m"; s.field = "d"; s.scaling = SCALING_VEC; s.fg = 0; },
        "pmat g -id 0 -n m -d d -sca vec ");
    add(PRIM_FUNC1, [](primitive_spec &s) { s.name = "f"; s.fg = 1002; }, "func1 g -f f -co red");
    add(PRIM_NCOLOR, [](primitive_spec &s) { s.fg = 1001; s.bg = -1; }, "ncolor g -fg white -bg black");
    add(PRIM_FREETEXT, [](primitive_spec &s) { s.name = "t"; s.text = "two words"; },
        "freetext g -n t -x 0.000000 -y 0.000000 -z 0.000000 -fco black -t two words");
    add(PRIM_TOPO, [](primitive_spec &s) { s.scaling = 0; }, "topo g -on");
    // Unlike the traj rows, min and max are written here as floats with six decimals, so 0.5 must
    // not be cut to 0.
    add(PRIM_NCONN, [](primitive_spec &s) { s.name = "n"; s.field = "cl"; s.min = 0.5f; s.max = 1.01f; s.text = "t"; s.min_text = "page"; },
        "nconn g -n n -c cl -co black -min 0.500000 -max 1.010000 -tgrp t -gf page");
    for (const row &r : rows)
        EXPECT_EQ(r.line, line_of(r.spec)) << r.line;
    // Type 12 produces no line, and the string stays empty.
    EXPECT_EQ("", line_of(spec_of(12)));
}

using SettingsRepliesInDecimalComma = DecimalCommaHost<SettingsReplies>;

TEST_F(SettingsRepliesInDecimalComma, NumbersAreWrittenWithAPoint)
{
    make("g");
    ASSERT_EQ(0, run("viewp g -xy 45 -dz 150").result);
    std::vector<std::string> lines;
    // The return value is the number of lines added, not a status of 0, which is why 1 is the
    // success value here.
    ASSERT_EQ(1, write_graphic_settings(sys(), "g", "viewp", lines));
    ASSERT_EQ(1u, lines.size());
    // Just four decimals are compared, because the angle is kept in radians and converting 45
    // degrees there and back may change the last digits.
    EXPECT_EQ(0u, lines[0].find("viewp g -xy 45.0000"));
    EXPECT_NE(std::string::npos, lines[0].find(" -dz 150.000000"));
    primitive_spec s = spec_of(PRIM_NSIZE);
    s.min = 0.25f;
    s.scaling = 0;
    EXPECT_EQ("nsize g -v 0.250000", line_of(s));
}

// Angles need not come back exactly.
TEST_F(SettingsReplies, ViewpointsComeBackInDegreesAndPerCent)
{
    graphic_structure *g = make("g");
    ASSERT_EQ(0, run("viewp g -xy 90").result);
    const double pi = 4.0 * std::atan(1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(pi / 2), g->viewpoint[3]);
    // The command named -xy alone; the remaining entries are expected at 0, except entry 2, which
    // is 0.01.
    EXPECT_EQ((std::vector<float>{0, 0, 0.01f, 0}),
              (std::vector<float>{g->viewpoint[0], g->viewpoint[1], g->viewpoint[2], g->viewpoint[4]}));
    // This command leaves out -xy, and the reply below gives 0 for it instead of the former 90, so
    // an omitted angle does not keep its old value.
    ASSERT_EQ(0, run("viewp g -yz -30 -dx -50 -dz 100").result);
    std::vector<std::string> lines;
    ASSERT_EQ(1, write_graphic_settings(sys(), "g", "viewp", lines));
    ASSERT_EQ(1u, lines.size());
    float xy = 0, yz = 0, dx = 0, dy = 0, dz = 0;
    // All five conversions must succeed, which also fixes the order of the options in the line.
    ASSERT_EQ(5, std::sscanf(lines[0].c_str(), "viewp g -xy %f -yz %f -dx %f -dy %f -dz %f", &xy, &yz, &dx, &dy, &dz));
    EXPECT_NEAR(0, xy, 1e-4);
    EXPECT_NEAR(-30, yz, 1e-4);
    // The offsets are compared exactly, without the tolerance that the angles need.
    EXPECT_EQ((std::vector<float>{-50, 0, 100}), (std::vector<float>{dx, dy, dz}));
}

TEST_F(SettingsReplies, KindWordsSelectTheirLines)
{
    make("g");
    std::vector<std::string> lines;
    // A word that has nothing to write yields a count of 0 and leaves the vector empty, which is
    // different from the error for an unknown graphic below.
    EXPECT_EQ(0, write_graphic_settings(sys(), "g", "dis", lines));
    EXPECT_EQ(0, write_graphic_settings(sys(), "g", "axis", lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(ERR_NOT_FOUND, write_graphic_settings(sys(), "nosuch", nullptr, lines));
}

TEST(EventLine, CarriesMacroTextNameIdPositionAndCount)
{
    std::string line;
    format_event_line("select a b", "g", 7, 1, 1, line);
    EXPECT_EQ("runcmd select a b g 7 1 1", line);
    // The string still holds the first event, so this call also shows that the text is replaced
    // and not appended to. A name of 300 characters would expose a fixed buffer.
    format_event_line("m", std::string(300, 'n'), -1, 2, 3, line);
    EXPECT_EQ("runcmd m " + std::string(300, 'n') + " -1 2 3", line);  // names are not cut
}

}  // namespace
}  // namespace ril
