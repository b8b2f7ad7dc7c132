// The projection module of the method family: map layers (psl, ssl) and
// field ranges (gps). whitening is in linear_map_commands.cpp.
#include "methods/transforms/conversion_words.h"
#include "methods/transforms/linear_maps.h"
#include "methods/family/method_family.h"

namespace ril {
namespace {

// Each list holds the options of one command word. The word's row in projection_words joins the
// list to its handler, and projection_commands hands a call to the table made from those rows.
constexpr option_spec psl_options[] = {opt_text("-s"), digits_option("-l"), opt_text("-wout"), opt_text("-dout"),
                                       digits_option("-dim")};
constexpr option_spec ssl_options[] = {opt_text("-s"), opt_text("-sset"), opt_text("-sout"), digits_option("-l")};
constexpr option_spec whitening_options[] = {opt_text("-d"), opt_text("-dout")};
constexpr option_spec gps_options[] = {opt_text("-f"), opt_text("-fout"), digits_option("-start"),
                                       digits_option("-end"), digits_option("-nof")};

// A further word needs its own option list above and a row here, since the table is built from
// this array alone.
constexpr method_word projection_words[] = {
    method_row("psl", psl_options, cmd_psl),
    method_row("ssl", ssl_options, cmd_ssl),
    method_row("whitening", whitening_options, cmd_whitening),
    method_row("gps", gps_options, cmd_gps),
};

}  // namespace

// Being constexpr, the table is complete before any run-time initialiser could use it.
constexpr method_table projection_table = make_method_table("projection", projection_words);

// The result of run_method_table goes back to the caller unchanged.
int projection_commands(const method_call &call) { return run_method_table(projection_table, call); }

}  // namespace ril
