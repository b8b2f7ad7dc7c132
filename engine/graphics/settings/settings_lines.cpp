// A structure's settings written back as the command lines that make them:
// one line per setting in list order, then the display modes and the viewpoint.
// Lines grow as needed, so long expressions and field lists come back whole.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "graphics/settings/colour_words.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/memory_guard.h"
#include "graphics/settings/settings_replies.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

// ---- Pieces of a line ----------------------------------------------------------

void put(std::string &line, const char *text) { line += text; }
void put(std::string &line, const std::string &text) { line += text; }

void put_int(std::string &line, int32_t value) { append_long(line, value); }

// A float written where an integer stands: cut toward zero, clamped to the
// int32 range first (not a number reads 0).
void put_float_as_int(std::string &line, float value)
{
    // The work is done in double because a float cannot hold 2147483647 exactly; it would round up
    // to 2147483648, and the cast below would then overflow.
    double v = value;
    // This test has to come before the clamping: fmax and fmin drop a NaN operand, so a NaN would
    // otherwise come out as the lowest int32 instead of 0.
    if (std::isnan(v))
        v = 0;
    v = std::fmax(v, static_cast<double>(std::numeric_limits<int32_t>::min()));
    v = std::fmin(v, static_cast<double>(std::numeric_limits<int32_t>::max()));
    // After the clamp the cast is within range. 3.9 gives 3, -3.9 gives -3 and 1e12 gives
    // 2147483647.
    append_long(line, static_cast<int32_t>(std::trunc(v)));
}

void put_fixed(std::string &line, double value) { append_float(line, value); }

void put_colour(std::string &line, int32_t code)
{
    std::string word;
    colour_name(code, word);
    line += word;
}

// Adds the letter only when axis_letter answers 0. For another index the line stays as it was.
void put_axis_letter(std::string &line, int32_t index)
{
    const char *letter = nullptr;
    if (axis_letter(index, &letter) == 0)
        line += letter;
}

// The words of a blank-separated list, leading blanks skipped.
template <class Visit>
void for_each_word(const std::string &text, Visit visit)
{
    // For "  a  bc" the first round skips to 2 and visits "a", the second skips from 3 to 5 and
    // visits "bc", and then at equals the size and the loop ends.
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            at++;
        // Trailing blanks lead here. Without this stop, visit would be called with an empty word.
        if (at >= text.size())
            break;
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        visit(text.substr(at, end - at));
        // Leaves at on the blank behind the word, which the next round skips. As end is greater
        // than at, each round moves forward.
        at = end;
    }
}

// ---- One writer per kind ----------------------------------------------------------

using line_writer = void (*)(const primitive_spec &s, const char *g, std::string &l);

// Like the other writers, this one appends to l and never clears it; g is the structure's name,
// not the structure.
void write_axis(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "axis "), put(l, g), put(l, " -ax "), put(l, s.name), put(l, " ");
    // The puts are joined by commas into one statement, so the condition governs all of them.
    // Splitting them with semicolons would need braces.
    if (!s.field.empty())
        put(l, "-f "), put(l, s.field), put(l, " ");
    write_scaling_options(s, l);
    put(l, " -step "), put_int(l, s.number), put(l, " ");
}

// Here index goes after -inx and number after -step, so the two must not be swapped.
void write_saxis(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "saxis "), put(l, g), put(l, " -ax "), put(l, s.name), put(l, " -inx "), put_int(l, s.index);
    put(l, " ");
    if (!s.field.empty())
        put(l, "-f "), put(l, s.field), put(l, " ");
    write_scaling_options(s, l);
    put(l, " -step "), put_int(l, s.number);
}

// Shared by datplc and ndatplc, which differ in the word and in what follows. The index holds an
// axis number here and is written as a letter, while the name is written after -n.
void write_placed_points(const char *word, const primitive_spec &s, const char *g, std::string &l)
{
    put(l, word), put(l, " "), put(l, g), put(l, " -n "), put(l, s.name), put(l, " -ax ");
    put_axis_letter(l, s.index);
    put(l, " -f "), put(l, s.field), put(l, " -co "), put_colour(l, s.fg);
}

void write_datplc(const primitive_spec &s, const char *g, std::string &l) { write_placed_points("datplc", s, g, l); }

// The class in text is optional and comes after the part shared with datplc.
void write_ndatplc(const primitive_spec &s, const char *g, std::string &l)
{
    write_placed_points("ndatplc", s, g, l);
    if (!s.text.empty())
        put(l, " -c "), put(l, s.text);
}

void write_nplc(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "nplc "), put(l, g), put(l, " -ax "), put(l, s.name), put(l, " -f "), put(l, s.field);
}

// This kind uses scaling as a plain integer for -l, not as a kind of scale, so
// write_scaling_options must not be called for it.
void write_layer(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "layer "), put(l, g), put(l, " -l "), put_int(l, s.scaling), put(l, " -min "), put_int(l, s.number);
}

// Here scaling is a flag: any nonzero value adds -all. An empty field leaves out -c.
void write_topo(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "topo "), put(l, g), put(l, " -on");
    if (!s.field.empty())
        put(l, " -c "), put(l, s.field);
    if (s.scaling != 0)
        put(l, " -all");
}

// The spec's contents are not used; its presence in the list is enough to give the line.
void write_sons(const primitive_spec &, const char *g, std::string &l) { put(l, "sons "), put(l, g), put(l, " -on"); }

// The class data, then after the first blank the distance data.
void write_traj(const primitive_spec &s, const char *g, std::string &l)
{
    // min and max are kept as floats but written as whole numbers, so 10.0 comes out as 10. The
    // step is taken from scaling.
    put(l, "traj "), put(l, g), put(l, " -n "), put(l, s.name), put(l, " -min "), put_float_as_int(l, s.min);
    put(l, " -max "), put_float_as_int(l, s.max), put(l, " -co "), put_colour(l, s.fg);
    put(l, " -step "), put_int(l, s.scaling);
    if (!s.field.empty())
        put(l, " -f "), put(l, s.field);
    if (s.text.empty())
        return;
    // Splits text into two options. "cl dist" gives " -c cl -d dist", "cl" gives only " -c cl",
    // and text made of blanks alone gives neither.
    const size_t start = s.text.find_first_not_of(' ');
    if (start == std::string::npos)
        return;
    const size_t blank = s.text.find(' ', start);
    const std::string first = s.text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    if (!first.empty())
        put(l, " -c "), put(l, first);
    // The part behind the first blank is kept whole, further blanks included. The size test leaves
    // out -d when the blank is the last character.
    if (blank != std::string::npos && blank + 1 < s.text.size())
        put(l, " -d "), put(l, s.text.substr(blank + 1));
}

// The level of the contour is kept in min; max is not written.
void write_cntr(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "cntr "), put(l, g), put(l, " -n "), put(l, s.name), put(l, " -f "), put(l, s.field);
    put(l, " -v "), put_fixed(l, s.min), put(l, " -co "), put_colour(l, s.fg);
}

// min_text does not hold a limit here but the value of -gf, and text holds the value of -tgrp. The
// limits proper come from the floats min and max and are written in any case.
void write_nconn(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "nconn "), put(l, g), put(l, " -n "), put(l, s.name), put(l, " -c "), put(l, s.field);
    put(l, " -co "), put_colour(l, s.fg), put(l, " -min "), put_fixed(l, s.min), put(l, " -max ");
    put_fixed(l, s.max);
    if (!s.text.empty())
        put(l, " -tgrp "), put(l, s.text);
    if (!s.min_text.empty())
        put(l, " -gf "), put(l, s.min_text);
}

// The semicolon closes the expression and sets it apart from the -v that may follow. Here scaling
// is a flag for that -v.
void write_nvsbl(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "nvsbl "), put(l, g), put(l, " -expr "), put(l, s.text), put(l, "; ");
    put(l, s.scaling != 0 ? "-v" : "");
}

// Shared by nshape, ncolor and bar. Empty text means no condition, so neither -expr nor the
// semicolon is written.
void write_expression(const primitive_spec &s, std::string &l)
{
    if (!s.text.empty())
        put(l, " -expr "), put(l, s.text), put(l, ";");
}

void write_nshape(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "nshape "), put(l, g), put(l, " "), put(l, s.field);
    write_expression(s, l);
}

// The size is kept in min, and a nonzero scaling stands for -abs.
void write_nsize(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "nsize "), put(l, g), put(l, " -v "), put_fixed(l, s.min);
    if (s.scaling != 0)
        put(l, " -abs");
}

void write_umat(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "umat "), put(l, g), put(l, " -umat "), put(l, s.field);
}

void write_ngray(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "ngray "), put(l, g), put(l, " -f "), put(l, s.field), put(l, " ");
    write_scaling_options(s, l);
}

void write_ndiam(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "ndiam "), put(l, g), put(l, " -f "), put(l, s.field), put(l, " ");
    write_scaling_options(s, l);
}

void write_ncolor(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "ncolor "), put(l, g), put(l, " -fg "), put_colour(l, s.fg), put(l, " -bg "), put_colour(l, s.bg);
    write_expression(s, l);
}

// A bar's position is taken from number and its colour from bg, whereas ldgrv and hst use index
// and fg for the same options.
void write_bar(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "bar "), put(l, g), put(l, " -inx "), put_int(l, s.number), put(l, " -f "), put(l, s.field);
    put(l, " -co "), put_colour(l, s.bg), put(l, " ");
    write_scaling_options(s, l);
    write_expression(s, l);
}

// Unlike write_expression, this writes -expr and its semicolon whether or not text is empty.
void write_rlab(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "rlab "), put(l, g), put(l, " -n "), put(l, s.name), put(l, " -expr "), put(l, s.text), put(l, ";");
}

// The length is kept in scaling and the format in max, a float, which is why it goes through
// put_float_as_int: 3.0 is written as 3.
void write_fval(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "fval "), put(l, g), put(l, " -f "), put(l, s.field), put(l, " -len "), put_int(l, s.scaling);
    put(l, " -fmt "), put_float_as_int(l, s.max);
}

// The options are left out when their value stands for unset: -1 for scaling and for number, 1e10
// or more for max, and empty text. A max of 5 gives " -max 5".
void write_reclab(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "reclab "), put(l, g), put(l, " -f "), put(l, s.field);
    if (s.scaling != -1)
        put(l, " -l "), put_int(l, s.scaling);
    if (s.number != -1)
        put(l, " -id "), put_int(l, s.number);
    if (s.max < 1e10f)
        put(l, " -max "), put_float_as_int(l, s.max);
    if (!s.text.empty())
        put(l, " -c "), put(l, s.text), put(l, " ");
}

// One -f per field of the list.
void write_rngplt(const primitive_spec &s, const char *g, std::string &l)
{
    // The fields come from text, not from field: the list "a b" gives " -f a -f b". The position
    // is kept in number.
    put(l, "rngplt "), put(l, g), put(l, " -n "), put(l, s.name), put(l, " -inx "), put_int(l, s.number);
    put(l, " -co "), put_colour(l, s.fg), put(l, " ");
    if (!s.text.empty()) {
        for_each_word(s.text, [&l](const std::string &word) { put(l, " -f "), put(l, word); });
        put(l, " ");
    }
    write_scaling_options(s, l);
    // option is a flag of its own here, as scaling already holds the kind of scale.
    if (s.option != 0)
        put(l, " -labs");
}

// The ldgr line gives only name and colour. ldgrc and ldgrcld are specs of their own with their
// own lines, though remove_ldgr_spec flags the three kinds together.
void write_ldgr(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "ldgr "), put(l, g), put(l, " -n "), put(l, s.name), put(l, " -co "), put_colour(l, s.fg);
}

void write_ldgrc(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "ldgrc "), put(l, g), put(l, " -n "), put(l, s.name), put(l, " -inx "), put_int(l, s.index);
    put(l, " -f "), put(l, s.field), put(l, " ");
    write_scaling_options(s, l);
}

// Same layout as ldgrc, with the optional class from text put in before the scaling.
void write_ldgrcld(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "ldgrcld "), put(l, g), put(l, " -n "), put(l, s.name), put(l, " -inx "), put_int(l, s.index);
    put(l, " -f "), put(l, s.field), put(l, " ");
    if (!s.text.empty())
        put(l, " -c "), put(l, s.text), put(l, " ");
    write_scaling_options(s, l);
}

// No name is written: the subgraph index and the field tell one ldgrv from another.
void write_ldgrv(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "ldgrv "), put(l, g), put(l, " -inx "), put_int(l, s.index), put(l, " -f "), put(l, s.field);
    put(l, " -co "), put_colour(l, s.fg), put(l, " ");
    write_scaling_options(s, l);
}

void write_gcolor(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "gcolor "), put(l, g), put(l, " -cl "), put(l, s.name), put(l, " -co "), put_colour(l, s.fg);
}

// index is the value that remove_hst_spec matches as its position. The optional -x comes from
// text, after the scaling options.
void write_hst(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "hst "), put(l, g), put(l, " -inx "), put_int(l, s.index), put(l, " -d "), put(l, s.field);
    put(l, " -co "), put_colour(l, s.fg), put(l, " ");
    write_scaling_options(s, l);
    if (!s.text.empty())
        put(l, " -x "), put(l, s.text);
}

// text, min_text and max_text hold three independent options here, -fw, -fb and -fe. Each is
// written only when set, and none of them is a limit.
void write_vecfld(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "vecfld "), put(l, g), put(l, " -n "), put(l, s.name), put(l, " -d "), put(l, s.field);
    put(l, " -co "), put_colour(l, s.fg);
    if (!s.text.empty())
        put(l, " -fw "), put(l, s.text);
    if (!s.min_text.empty())
        put(l, " -fb "), put(l, s.min_text);
    if (!s.max_text.empty())
        put(l, " -fe "), put(l, s.max_text);
}

// The ramp flag of a placement matrix is kept in fg.
void write_pmat(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "pmat "), put(l, g), put(l, " -id "), put_int(l, s.index), put(l, " -n "), put(l, s.name);
    put(l, " -d "), put(l, s.field);
    // No blank is put before this call because write_scaling_options starts with one.
    write_scaling_options(s, l);
    if (s.fg != 0)
        put(l, " -rgb");
}

// The value of -f is taken from name, not from field, which agrees with remove_func1_spec matching
// the field as a name. An index of -1 stands for no particular subgraph and leaves out -inx.
void write_func1(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "func1 "), put(l, g), put(l, " -f "), put(l, s.name), put(l, " -co "), put_colour(l, s.fg);
    if (s.index != -1)
        put(l, " -inx "), put_int(l, s.index);
}

void write_freepolygon(const primitive_spec &s, const char *g, std::string &l)
{
    put(l, "freepolygon "), put(l, g), put(l, " -d "), put(l, s.field), put(l, " -n "), put(l, s.name);
    put(l, " -fco "), put_colour(l, s.fg), put(l, " -bco "), put_colour(l, s.bg);
}

void write_freetext(const primitive_spec &s, const char *g, std::string &l)
{
    // The position is optional in the spec; without one the text is written at 0, 0, 0.
    const point3 at = s.extra.value_or(point3{});
    put(l, "freetext "), put(l, g), put(l, " -n "), put(l, s.name), put(l, " -x "), put_fixed(l, at.x);
    put(l, " -y "), put_fixed(l, at.y), put(l, " -z "), put_fixed(l, at.z), put(l, " -fco "), put_colour(l, s.fg);
    // The text goes last and has no closing mark, so an option added behind it would run into the
    // text.
    put(l, " -t "), put(l, s.text);
}

// One row ties a type to its command word and its writer. The word is also what the kind filter of
// write_graphic_settings is compared with.
struct kind_row {
    int32_t type;
    const char *word;
    line_writer write;
};

// Every kind of setting: its type, the command word that makes it, its line.
constexpr kind_row kind_rows[] = {
    {PRIM_AXIS, "axis", write_axis},          {PRIM_SAXIS, "saxis", write_saxis},
    {PRIM_DATPLC, "datplc", write_datplc},    {PRIM_NDATPLC, "ndatplc", write_ndatplc},
    {PRIM_NPLC, "nplc", write_nplc},          {PRIM_LAYER, "layer", write_layer},
    {PRIM_TOPO, "topo", write_topo},          {PRIM_SONS, "sons", write_sons},
    {PRIM_TRAJ, "traj", write_traj},          {PRIM_CNTR, "cntr", write_cntr},
    {PRIM_NCONN, "nconn", write_nconn},       {PRIM_NVSBL, "nvsbl", write_nvsbl},
    {PRIM_NSHAPE, "nshape", write_nshape},    {PRIM_NSIZE, "nsize", write_nsize},
    {PRIM_UMAT, "umat", write_umat},          {PRIM_NGRAY, "ngray", write_ngray},
    {PRIM_NDIAM, "ndiam", write_ndiam},       {PRIM_NCOLOR, "ncolor", write_ncolor},
    {PRIM_BAR, "bar", write_bar},             {PRIM_RLAB, "rlab", write_rlab},
    {PRIM_FVAL, "fval", write_fval},          {PRIM_RECLAB, "reclab", write_reclab},
    {PRIM_RNGPLT, "rngplt", write_rngplt},    {PRIM_LDGR, "ldgr", write_ldgr},
    {PRIM_LDGRC, "ldgrc", write_ldgrc},       {PRIM_LDGRCLD, "ldgrcld", write_ldgrcld},
    {PRIM_LDGRV, "ldgrv", write_ldgrv},       {PRIM_GCOLOR, "gcolor", write_gcolor},
    {PRIM_HST, "hst", write_hst},             {PRIM_VECFLD, "vecfld", write_vecfld},
    {PRIM_PMAT, "pmat", write_pmat},          {PRIM_FUNC1, "func1", write_func1},
    {PRIM_FREEPOLYGON, "freepolygon", write_freepolygon},
    {PRIM_FREETEXT, "freetext", write_freetext},
};
// Stops the build when rows are added or dropped without changing the number here. It counts rows
// only; it does not notice a type entered twice.
static_assert(sizeof kind_rows / sizeof kind_rows[0] == 34, "every kind of setting has its line");

// Plain search through the table; an unknown type gives null, and both callers then write nothing.
const kind_row *kind_of(int32_t type)
{
    for (const kind_row &row : kind_rows)
        if (row.type == type)
            return &row;
    return nullptr;
}

// Degrees from radians and per cent from fractions, as "viewp" reads them.
void write_viewpoint(const graphic_structure &g, const char *name, std::string &l)
{
    // Elements 3 and 4 are angles and 0 to 2 are shifts. An angle of pi/2 is written as 90, and a
    // shift of 0.25 as 25.
    const double pi = 4.0 * std::atan(1.0);
    put(l, "viewp "), put(l, name);
    put(l, " -xy "), put_fixed(l, g.viewpoint[3] / pi * 180.0);
    put(l, " -yz "), put_fixed(l, g.viewpoint[4] / pi * 180.0);
    put(l, " -dx "), put_fixed(l, g.viewpoint[0] * 100.0);
    put(l, " -dy "), put_fixed(l, g.viewpoint[1] * 100.0);
    put(l, " -dz "), put_fixed(l, g.viewpoint[2] * 100.0);
}

}  // namespace

// Writes the scale word with a blank on both sides, so writers may go on with or without one of
// their own. The word is always there; the limits depend on the kind of scale.
void write_scaling_options(const primitive_spec &spec, std::string &line)
{
    std::string word;
    scaling_name(spec.scaling, word);
    put(line, " -sca "), put(line, word), put(line, " ");
    // An absolute scale takes its limits from the numbers min and max and writes both, zero
    // included. The return keeps the text limits from being written as a second pair.
    if (spec.scaling == SCALING_ABS) {
        put(line, " -min "), put_fixed(line, spec.min), put(line, " -max "), put_fixed(line, spec.max);
        return;
    }
    // For the other scales the limits are texts, and each is left out on its own when empty.
    if (!spec.min_text.empty())
        put(line, " -min "), put(line, spec.min_text);
    if (!spec.max_text.empty())
        put(line, " -max "), put(line, spec.max_text);
}

// Appends a single setting to the line; a type without a row leaves the line unchanged.
void write_spec_line(const primitive_spec &spec, const char *name, std::string &line)
{
    if (const kind_row *row = kind_of(spec.type))
        row->write(spec, name, line);
}

// Gives 1 when lines were added and 0 when none were, so callers must not take every nonzero
// answer for an error. A null kind asks for everything; otherwise kind is a command word, or "en"
// or "viewp", which have no row in the table and are handled after the loop.
int write_graphic_settings(root_handle root, const char *name, const char *kind,
                           std::vector<std::string> &lines)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, name, &g);
        if (r)
            return r;
        // The caller's vector may already hold lines, so the answer is worked out against its size
        // at the start.
        const size_t before = lines.size();
        std::string line;
        for (const auto &spec : g->specs) {
            const kind_row *row = kind_of(spec->type);
            if (!row || (kind && std::strcmp(kind, row->word) != 0))
                continue;
            // The string is reused from spec to spec and the writers only append, so it has to be
            // emptied each time.
            line.clear();
            row->write(*spec, name, line);
            if (!line.empty())
                lines.push_back(line);
        }
        // The line that turns everything off goes before the one that turns the listed modes on;
        // in the other order, replaying them would end with all modes off.
        if (!kind || std::strcmp(kind, "en") == 0) {
            lines.push_back(std::string("dis ") + name + " all");
            line = std::string("en ") + name + " ";
            // On failure the lines collected so far, the "dis" line among them, stay in the
            // caller's vector.
            r = list_display_modes(root, name, line);
            if (r)
                return r;
            lines.push_back(line);
        }
        // Without a filter this line is always added, so a full listing that succeeds answers 1
        // even for a structure with no specs.
        if (!kind || std::strcmp(kind, "viewp") == 0) {
            line.clear();
            write_viewpoint(*g, name, line);
            lines.push_back(line);
        }
        return lines.size() > before ? 1 : 0;
    });
}

}  // namespace ril
