// The graphics command module (chain slot 4): 57 words, compared whole and
// with case in this order. Every word but gproj and the frame words (mkgf,
// addgf, setgfplc, setgfimg) names its graphic structure first. Options follow the module's rules: an integer is digits after an
// optional "-" and must fit 32 bits; a real also holds "." but starts with a
// digit; a name at the line's end counts as not given, while a colour or
// scaling word needs its value; a repeated option keeps its last value.
// Checks across options run after the line is read, before anything changes.
#include "graphics/graphics_module.h"
#include "graphics/words/graphics_words.h"

namespace ril {
namespace {

// Describes the grammar of the graphics words as constant tables and runs a command line against
// them. An option list gives the names a word accepts and the values that stand in for missing
// ones; a check function tests what one option alone cannot express; a row joins them to the
// function that does the work. Words with their own grammar have no list here, and their functions
// read the tokens themselves. Option names are repeated as text in the checks and in the cmd_
// functions, so a renamed option must be changed in all of these places.
constexpr need R = need::required;
}  // namespace

// cmd_rngplt reads its line with this policy too, so it cannot sit in the unnamed namespace, and a
// change here reaches that word as well as the table. The lambda runs at compile time and changes
// three fields, leaving the others at their defaults.
constexpr option_policy graphics_policy = [] {
    option_policy p;
    p.text_at_line_end_is_absent = true;
    p.integers_within_int32 = true;
    p.real_needs_leading_digit = true;
    return p;
}();

namespace {

// Lets a check state what must hold: 0 allows the word to run, the error code stops it.
int refuse_unless(bool ok) { return ok ? 0 : static_cast<int>(ERR_BAD_PARAMETERS); }

// ---- Structures and sources ------------------------------------------------------

constexpr option_spec mkgrp_options[] = {opt_text("-s"), opt_text("-d")};
// The two sources exclude each other; giving neither is accepted.
int check_mkgrp(const command_args &a) { return refuse_unless(!(a.has("-s") && a.has("-d"))); }

// The reader itself refuses a line without a required option, so this word needs no check
// function.
constexpr option_spec setgdat_options[] = {opt_text("-d", R)};
constexpr option_spec setgcld_options[] = {opt_text("-c", R)};

constexpr option_spec setsg_options[] = {opt_int("-inx", -1, R), opt_int("-rec", -1, R)};
int check_setsg(const command_args &a)
{
    // Being required does not rule out a typed "-inx -1", which the reader accepts as an integer.
    // As -1 is also the mark for "not given", it is refused here.
    return refuse_unless(a.integer("-inx") != -1 && a.integer("-rec") != -1);
}

constexpr option_spec rmsg_options[] = {opt_int("-inx", -1, R)};
// Refuses a typed -1, as check_setsg does.
int check_rmsg(const command_args &a) { return refuse_unless(a.integer("-inx") != -1); }

// ---- The map and its axes ------------------------------------------------------

constexpr option_spec axis_options[] = {
    opt_text("-ax"), opt_text("-f"), opt_word("-sca", "data"), opt_text("-min"), opt_text("-max"),
    opt_int("-step", 0), opt_flag("-rm")};
// The axis is needed for removal as well, so -rm does not lift this demand.
int check_axis(const command_args &a) { return refuse_unless(a.has("-ax")); }

constexpr option_spec nplc_options[] = {opt_text("-ax"), opt_text("-f"), opt_flag("-rm")};
int check_nplc(const command_args &a)
{
    // Removal needs only the axis, setting also the field. In "-ax x -f" with nothing after it, -f
    // counts as not given, so the line is refused.
    return refuse_unless(a.has("-ax") && (a.has("-rm") || a.has("-f")));
}

constexpr option_spec datplc_options[] = {
    opt_text("-n"), opt_text("-ax"), opt_text("-f"), opt_text("-volume"), opt_text("-shape"),
    opt_text("-shape_data"), opt_word("-co"), opt_flag("-rm")};
int check_datplc(const command_args &a)
{
    // "-n p -rm" is enough to remove; "-n p -ax x" is refused because a setting also needs -f.
    return refuse_unless(a.has("-n") && (a.has("-rm") || (a.has("-ax") && a.has("-f"))));
}

constexpr option_spec saxis_options[] = {
    opt_text("-ax"), opt_int("-inx", -1), opt_text("-f"), opt_word("-sca", "data"), opt_text("-min"),
    opt_text("-max"), opt_int("-step", 0), opt_flag("-rm")};
// The index may stay at -1 here, unlike in setsg and rmsg.
int check_saxis(const command_args &a) { return refuse_unless(a.has("-ax")); }

constexpr option_spec ndatplc_options[] = {
    opt_text("-n"), opt_text("-ax"), opt_text("-f"), opt_text("-c"), opt_word("-co"), opt_flag("-rm")};
int check_ndatplc(const command_args &a)
{
    // Like check_datplc, but a setting also needs -c.
    return refuse_unless(a.has("-n") && (a.has("-rm") || (a.has("-ax") && a.has("-f") && a.has("-c"))));
}

// sons: -on or -off, the last one given.
constexpr option_spec sons_options[] = {opt_flag("-on", 1, -1), opt_flag_into("-off", 0, "-on")};
int check_sons(const command_args &a)
{
    // Both flags write the one value "-on", which starts at -1: "-on -off" ends at 0, "-off -on"
    // at 1, and -1 is left only when neither was given. The refusal names both options, since
    // either would do.
    return a.integer("-on") == -1 ? refuse_missing_option(ERR_BAD_PARAMETERS, "sons", "-on or -off") : 0;
}

// Layers index the scale table and give the lattice side 2^L: 0 .. 30.
constexpr option_spec layer_options[] = {in_range(opt_int("-l", -1), 0, 30), in_range(opt_int("-min", -2), -2, 30)};
// The default of -1 lies outside the range 0 .. 30, so a missing -l has to be caught here. The
// upper end gives a side of 1073741824, the largest power of two that fits a signed 32 bit
// integer.
int check_layer(const command_args &a) { return refuse_unless(a.has("-l")); }

constexpr option_spec traj_options[] = {
    opt_text("-n"), opt_text("-c"), opt_text("-d"), opt_int("-min", -1), opt_int("-max", -1), opt_word("-co"),
    opt_int("-step", 0), opt_text("-f"), opt_flag("-rm")};
int check_traj(const command_args &a)
{
    // The name is needed on both paths, so it is tested before -rm is looked at.
    if (!a.has("-n"))
        return ERR_BAD_PARAMETERS;
    // A setting needs both ends: "-min 0 -max 10" passes, while "-min 0" alone leaves -max at -1
    // and is refused. Removal needs neither.
    return refuse_unless(a.has("-rm") || (a.integer("-min") != -1 && a.integer("-max") != -1));
}

constexpr option_spec nconn_options[] = {
    opt_text("-n"), opt_text("-c"), opt_text("-tgrp"), opt_text("-gf"), opt_word("-co"), opt_float("-min", 0.0),
    opt_float("-max", 1.01), opt_flag("-nolab"), opt_flag("-rm")};
int check_nconn(const command_args &a)
{
    // The limits have usable defaults, so only the name and, for a setting, -c are demanded.
    return refuse_unless(a.has("-n") && (a.has("-rm") || a.has("-c")));
}

constexpr option_spec cntr_options[] = {
    opt_text("-n"), opt_text("-f"), opt_float("-v", 0.0), opt_word("-co"), opt_int("-t", 0), opt_flag("-rm")};
int check_cntr(const command_args &a)
{
    // A missing -v is not refused: the value is then 0.0.
    return refuse_unless(a.has("-n") && (a.has("-rm") || a.has("-f")));
}

// ---- The look of the nodes -------------------------------------------------------

constexpr option_spec nvsbl_options[] = {opt_text("-expr"), opt_flag("-v")};
// Only the expression is demanded; the flag -v carries its meaning by being there or not.
int check_nvsbl(const command_args &a) { return refuse_unless(a.has("-expr")); }

// With a default for each option and no check, the bare word with a structure name runs with the
// size 1.0.
constexpr option_spec nsize_options[] = {opt_float("-v", 1.0), opt_flag("-abs")};

constexpr option_spec umat_options[] = {opt_text("-umat"), opt_flag("-rm")};
// One of the two must be there, since a line with neither would ask for nothing.
int check_umat(const command_args &a) { return refuse_unless(a.has("-rm") || a.has("-umat")); }

constexpr option_spec ndiam_options[] = {
    opt_text("-f"), opt_word("-sca", "data"), opt_text("-min"), opt_text("-max"), opt_flag("-rm")};
// Removal names no field, so -f is needed only for a setting.
int check_ndiam(const command_args &a) { return refuse_unless(a.has("-rm") || a.has("-f")); }

// No option is required and no check is attached, so cmd_ncolor also receives lines without any of
// the three.
constexpr option_spec ncolor_options[] = {opt_word("-fg"), opt_word("-bg"), opt_text("-expr")};

constexpr option_spec ngray_options[] = {
    opt_text("-f"), opt_text("-min"), opt_text("-max"), opt_word("-sca", "data"), opt_flag("-rgb")};
// This word has no -rm, so the field is needed on every line.
int check_ngray(const command_args &a) { return refuse_unless(a.has("-f")); }

// ---- Diagrams in subgraphs and free drawings ----------------------------------------
// (rngplt reads its own line: its -f repeats.)

constexpr option_spec bar_options[] = {
    opt_text("-f"), opt_int("-inx", -1), opt_text("-min"), opt_text("-max"), opt_word("-sca", "data"),
    opt_word("-co"), opt_text("-expr"), opt_flag("-rm")};
// The field also identifies the bar to remove: cmd_bar passes it to remove_bar_spec, so -rm alone
// is not enough.
int check_bar(const command_args &a) { return refuse_unless(a.has("-f")); }

constexpr option_spec ldgr_options[] = {opt_text("-n"), opt_word("-co"), opt_flag("-rm")};
// The diagram's name is the key for setting and for removal alike; the colour may be left out.
int check_ldgr(const command_args &a) { return refuse_unless(a.has("-n")); }

// A component is a column of the diagram: -1 (not given) and anything below
// it are refused.
constexpr option_spec ldgrc_options[] = {
    opt_text("-n"), opt_int("-inx", -1), opt_text("-f"), opt_text("-min"), opt_text("-max"),
    opt_word("-sca", "data")};
int check_ldgrc(const command_args &a)
{
    // There is no -rm for a component, so the full set is always needed. The test against 0 also
    // covers a missing -inx.
    return refuse_unless(a.has("-n") && a.has("-f") && a.integer("-inx") >= 0);
}

constexpr option_spec ldgrcld_options[] = {
    opt_text("-n"), opt_int("-id", -1), opt_int("-inx", -1), opt_text("-c"), opt_text("-f"), opt_text("-min"),
    opt_text("-max"), opt_word("-sca", "data"), opt_int("-rand", 0)};
int check_ldgrcld(const command_args &a)
{
    // Adds the class data to what ldgrc needs; -id may stay at -1 and -rand at 0.
    return refuse_unless(a.has("-n") && a.has("-f") && a.has("-c") && a.integer("-inx") >= 0);
}

constexpr option_spec ldgrv_options[] = {
    opt_int("-inx", 0), opt_text("-f"), opt_text("-min"), opt_text("-max"), opt_word("-sca", "data"),
    opt_word("-co"), opt_flag("-rm")};
int check_ldgrv(const command_args &a)
{
    // The default here is 0 and not -1, so -1 can only have been typed: "-f x" passes with
    // subgraph 0, "-f x -inx -1" is refused, and the same line with -rm is accepted.
    return refuse_unless(a.has("-f") && (a.has("-rm") || a.integer("-inx") != -1));
}

constexpr option_spec hst_options[] = {
    opt_int("-inx", -1), opt_text("-d"), opt_text("-min"), opt_text("-max"), opt_word("-sca", "data"),
    opt_word("-co"), opt_flag("-rm"), opt_text("-x")};
// A bare -rm is accepted: cmd_hst then passes null for the source and -1 for the place to
// remove_hst_spec.
int check_hst(const command_args &a) { return refuse_unless(a.has("-rm") || a.has("-d")); }

constexpr option_spec func1_options[] = {opt_int("-inx", -1), opt_text("-f"), opt_word("-co"), opt_flag("-rm")};
// Removal needs the set too, because cmd_func1 hands it to remove_func1_spec along with the index.
int check_func1(const command_args &a) { return refuse_unless(a.has("-f")); }

constexpr option_spec rlab_options[] = {opt_text("-n"), opt_text("-expr"), opt_flag("-rm")};
int check_rlab(const command_args &a)
{
    // The rule's name is always needed, the expression only when the rule is stored.
    return refuse_unless(a.has("-n") && (a.has("-rm") || a.has("-expr")));
}

constexpr option_spec fval_options[] = {opt_text("-f"), opt_int("-len", 0), opt_flag("-rm"), opt_int("-fmt", 2)};
// The field is the key for both setting and removal; the length and the decimals fall back to 0
// and 2.
int check_fval(const command_args &a) { return refuse_unless(a.has("-f")); }

constexpr option_spec reclab_options[] = {
    opt_text("-f"), opt_int("-l", -1), opt_int("-id", -1), opt_int("-max", -1), opt_text("-c"), opt_flag("-rm")};
// Removal takes nothing but the structure's name, so -rm stands alone.
int check_reclab(const command_args &a) { return refuse_unless(a.has("-rm") || a.has("-f")); }

constexpr option_spec gcolor_options[] = {opt_text("-cl"), opt_word("-co"), opt_flag("-rm")};
// The class is needed for removal as well, since it selects which colour entry goes.
int check_gcolor(const command_args &a) { return refuse_unless(a.has("-cl")); }

constexpr option_spec pmat_options[] = {
    opt_int("-id", -1), opt_text("-n"), opt_text("-d"), opt_word("-sca", "data"), opt_text("-min"),
    opt_text("-max"), opt_flag("-rgb"), opt_flag("-rm")};
int check_pmat(const command_args &a)
{
    // A placement matrix is found by its name and subgraph together, so -rm needs both; the frame
    // matters only for a setting. An id of -1 counts as not given, even when typed.
    return refuse_unless(a.has("-n") && a.integer("-id") != -1 && (a.has("-rm") || a.has("-d")));
}

constexpr option_spec vecfld_options[] = {
    opt_text("-n"), opt_text("-d"), opt_text("-fw"), opt_text("-fb"), opt_text("-fe"), opt_word("-co"),
    opt_flag("-rm")};
int check_vecfld(const command_args &a)
{
    // The three field options stay optional: cmd_vecfld passes null for those not given.
    return refuse_unless(a.has("-n") && (a.has("-rm") || a.has("-d")));
}

constexpr option_spec freetext_options[] = {
    opt_word("-fco"), opt_word("-bco"), opt_float("-x", 0.0), opt_float("-y", 0.0), opt_float("-z", -100.0),
    opt_text("-n"), opt_text("-t"), opt_flag("-rm")};
int check_freetext(const command_args &a)
{
    // With -rm the name in -n is not looked at, because remove_freetext_spec receives only the
    // structure.
    return refuse_unless(a.has("-rm") || (a.has("-t") && a.has("-n")));
}

constexpr option_spec freepolygon_options[] = {
    opt_word("-fco"), opt_word("-bco"), opt_text("-d"), opt_text("-n"), opt_flag("-rm")};
int check_freepolygon(const command_args &a)
{
    // Unlike in freetext, -n has an effect beside -rm: it is passed on to the removal, as null
    // when missing.
    return refuse_unless(a.has("-rm") || (a.has("-d") && a.has("-n")));
}

// ---- Views, pictures and frames ------------------------------------------------------
// (The other words of this group read their own lines.)

constexpr option_spec viewp_options[] = {
    opt_float("-xy", 0.0), opt_float("-yz", 0.0), opt_float("-dx", 0.0), opt_float("-dy", 0.0),
    opt_float("-dz", 1.0)};

// Nothing is required and no check is attached, so a line with neither -img nor -rm still reaches
// cmd_bgimg.
constexpr option_spec bgimg_options[] = {
    opt_int("-x0", 0), opt_int("-y0", 0), opt_int("-w", -1), opt_int("-h", -1), opt_text("-img"), opt_flag("-rm")};

// The output name is the only option, and the reader refuses the line without it.
constexpr option_spec savegrp_options[] = {opt_text("-o", R)};

// Shared by mkgf and setgfimg: an option added for one is accepted by the other too.
constexpr option_spec frame_options[] = {opt_text("-gf", R)};

// The flag is stored the other way round: "-noname" reads as 0 when given and 1 when not, so the
// number answers whether the name is wanted.
constexpr option_spec addgf_options[] = {opt_text("-gf"), opt_text("-g"), opt_flag("-noname", 0, 1)};
// Serves addgf and setgfplc, which both need a frame and a member in it.
int check_frame_member(const command_args &a) { return refuse_unless(a.has("-gf") && a.has("-g")); }

// The title flag: -1 keeps the member's.
constexpr option_spec setgfplc_options[] = {
    opt_text("-gf"), opt_text("-g"), opt_float("-x0", 0.0), opt_float("-y0", 0.0), opt_float("-x1", 1.0),
    opt_float("-y1", 1.0), opt_flag("-name", 1, -1), opt_flag_into("-noname", 0, "-name")};

// ---- The table ---------------------------------------------------------------------

constexpr command_word graphics_words[] = {
    positional_row("mkgrp", 1, mkgrp_options, cmd_mkgrp, check_mkgrp),
    positional_row("setgdat", 1, setgdat_options, cmd_setgdat),
    positional_row("setgcld", 1, setgcld_options, cmd_setgcld),
    own_grammar_row("gproj", cmd_gproj),
    arguments_row("addsg", 1, cmd_addsg),
    positional_row("setsg", 1, setsg_options, cmd_setsg, check_setsg),
    positional_row("rmsg", 1, rmsg_options, cmd_rmsg, check_rmsg),
    positional_row("axis", 1, axis_options, cmd_axis, check_axis),
    positional_row("nplc", 1, nplc_options, cmd_nplc, check_nplc),
    positional_row("datplc", 1, datplc_options, cmd_datplc, check_datplc),
    positional_row("saxis", 1, saxis_options, cmd_saxis, check_saxis),
    positional_row("ndatplc", 1, ndatplc_options, cmd_ndatplc, check_ndatplc),
    positional_row("layer", 1, layer_options, cmd_layer, check_layer),
    own_grammar_row("topo", cmd_topo),
    positional_row("sons", 1, sons_options, cmd_sons, check_sons),
    positional_row("traj", 1, traj_options, cmd_traj, check_traj),
    positional_row("nconn", 1, nconn_options, cmd_nconn, check_nconn),
    positional_row("cntr", 1, cntr_options, cmd_cntr, check_cntr),
    positional_row("nvsbl", 1, nvsbl_options, cmd_nvsbl, check_nvsbl),
    own_grammar_row("nshape", cmd_nshape),
    positional_row("nsize", 1, nsize_options, cmd_nsize),
    positional_row("umat", 1, umat_options, cmd_umat, check_umat),
    positional_row("ndiam", 1, ndiam_options, cmd_ndiam, check_ndiam),
    positional_row("ncolor", 1, ncolor_options, cmd_ncolor),
    positional_row("ngray", 1, ngray_options, cmd_ngray, check_ngray),
    // Diagrams in subgraphs and free drawings.
    positional_row("bar", 1, bar_options, cmd_bar, check_bar),
    own_grammar_row("rngplt", cmd_rngplt),
    positional_row("ldgr", 1, ldgr_options, cmd_ldgr, check_ldgr),
    positional_row("ldgrc", 1, ldgrc_options, cmd_ldgrc, check_ldgrc),
    positional_row("ldgrcld", 1, ldgrcld_options, cmd_ldgrcld, check_ldgrcld),
    positional_row("ldgrv", 1, ldgrv_options, cmd_ldgrv, check_ldgrv),
    positional_row("hst", 1, hst_options, cmd_hst, check_hst),
    positional_row("func1", 1, func1_options, cmd_func1, check_func1),
    positional_row("rlab", 1, rlab_options, cmd_rlab, check_rlab),
    positional_row("fval", 1, fval_options, cmd_fval, check_fval),
    positional_row("reclab", 1, reclab_options, cmd_reclab, check_reclab),
    positional_row("gcolor", 1, gcolor_options, cmd_gcolor, check_gcolor),
    // Display modes, view, images, queries, events and frames.
    own_grammar_row("en", cmd_en),
    own_grammar_row("dis", cmd_dis),
    positional_row("viewp", 1, viewp_options, cmd_viewp),
    own_grammar_row("updgr", cmd_updgr),
    own_grammar_row("setimg", cmd_setimg),
    arguments_row("rmimg", 1, cmd_rmimg),
    arguments_row("fndpnt", 3, cmd_fndpnt),
    own_grammar_row("fndreg", cmd_fndreg),
    own_grammar_row("runevent", cmd_runevent),
    own_grammar_row("getg", cmd_getg),
    positional_row("savegrp", 1, savegrp_options, cmd_savegrp),
    positional_row("bgimg", 1, bgimg_options, cmd_bgimg),
    word_row("mkgf", frame_options, cmd_mkgf),
    word_row("addgf", addgf_options, cmd_addgf, check_frame_member),
    word_row("setgfplc", setgfplc_options, cmd_setgfplc, check_frame_member),
    word_row("setgfimg", frame_options, cmd_setgfimg),
    positional_row("pmat", 1, pmat_options, cmd_pmat, check_pmat),
    positional_row("vecfld", 1, vecfld_options, cmd_vecfld, check_vecfld),
    positional_row("freetext", 1, freetext_options, cmd_freetext, check_freetext),
    positional_row("freepolygon", 1, freepolygon_options, cmd_freepolygon, check_freepolygon),
};

// Stops the build when a row is added or lost without this count being changed with it.
static_assert(sizeof graphics_words / sizeof graphics_words[0] == 57, "the module has 57 words");

}  // namespace

// Binds the rows to the policy, so the option lists above are read under the same rules as the
// line of rngplt.
constexpr word_table graphics_table = make_word_table("graphics", graphics_words, graphics_policy);

// The table is a compile time constant, so no set-up has to come before the first call; the
// runner's code is returned unchanged.
int graphics_commands(const module_call &call)
{
    return run_word_table(graphics_table, call);
}

}  // namespace ril
