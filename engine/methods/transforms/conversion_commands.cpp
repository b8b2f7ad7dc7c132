// The conversion module of the method family: framed matrices, pixel
// frames, in-place field types, records and the family's two switches.
// covar, pca and maplin are in linear_map_commands.cpp.
#include "methods/transforms/conversion_words.h"
#include "methods/transforms/linear_maps.h"
#include "methods/family/method_family.h"

namespace ril {
namespace {

// Ties the command words of matrix, image, record and field conversion to their handlers, without
// doing any conversion itself. Each row joins a word, the options declared for it and a handler;
// the rows form one constant table, through which the entry function at the end runs a call. The
// handlers get the raw line and read their options from it, so an option added or renamed here
// must change in its handler too.
constexpr option_spec d2m_options[] = {opt_text("-d"), opt_text("-mout"), opt_values("-dim")};
// "-dim" takes a count and then that many sizes: "-dim 2 3 4" is a 3 by 4 shape of 12 elements.
constexpr option_spec shape_options[] = {opt_text("-m"), opt_text("-mout"), opt_values("-dim")};
constexpr option_spec f2m_options[] = {opt_text("-f"), opt_text("-mout")};
constexpr option_spec m2d_options[] = {opt_text("-dout"), opt_text("-m")};
constexpr option_spec i2f_options[] = {opt_text("-i"), opt_text("-dout"), opt_flag("-gray"), opt_flag("-rgb")};
constexpr option_spec f2i_options[] = {
    opt_text("-d"),         opt_text("-iout"),        opt_flag("-verbose"),     opt_values("-bgcol"),
    opt_text("-bgimg"),     digits_option("-xsize"),  digits_option("-ysize")};
constexpr option_spec frame_in_out_options[] = {opt_text("-d"), opt_text("-dout")};
// Here "-dim" is declared as a single number, unlike the counted list of d2m and shape.
constexpr option_spec pca_options[] = {opt_text("-d"), opt_text("-dout"), opt_flag("-e"), opt_flag("-ev"),
                                       digits_option("-dim")};
constexpr option_spec maplin_options[] = {opt_text("-d"), opt_text("-dout"), opt_text("-m")};
// Shared by int2float and float2int, which change fields in place and so have no "-dout".
constexpr option_spec frame_options[] = {opt_text("-d")};
// Shared by verbose and warnings: an edit here alters both.
constexpr option_spec switch_options[] = {opt_flag("-off"), opt_flag("-on")};
constexpr option_spec rec2f_options[] = {opt_text("-d"), opt_text("-dout"), digits_option("-inx")};

constexpr method_word conversion_words[] = {
    method_row("d2m", d2m_options, cmd_d2m),
    method_row("shape", shape_options, cmd_shape),
    method_row("f2m", f2m_options, cmd_f2m),
    method_row("m2d", m2d_options, cmd_m2d),
    method_row("i2f", i2f_options, cmd_i2f),
    method_row("f2i", f2i_options, cmd_f2i),
    method_row("covar", frame_in_out_options, cmd_covar),
    method_row("pca", pca_options, cmd_pca),
    method_row("maplin", maplin_options, cmd_maplin),
    method_row("int2float", frame_options, cmd_int2float),
    method_row("float2int", frame_options, cmd_float2int),
    method_row("verbose", switch_options, cmd_verbose),
    method_row("warnings", switch_options, cmd_warnings),
    method_row("rec2f", rec2f_options, cmd_rec2f),
};

}  // namespace

constexpr method_table conversion_table = make_method_table("conversion", conversion_words);

// The module's only name with external linkage; the handler table stays local to this source.
int conversion_commands(const method_call &call) { return run_method_table(conversion_table, call); }

}  // namespace ril
