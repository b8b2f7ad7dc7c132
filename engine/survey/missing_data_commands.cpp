// The missing-data and edit-rule command module (chain slot 14): its word
// table. Every option but mfbs' -scalar is a text the handler converts
// itself (md_integer, md_number, md_code), so "5x" reads 5 and "x" reads 0 as
// users have always seen; entries are paths. A text option without its value
// at the line's end counts as not given.
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"

namespace ril {
namespace {

// Declares which options each word of the module accepts and routes a call to the word's handler.
// Each option table is joined by word_row to a command name and a handler, and for pickhl also to
// a check of options against one another. make_word_table binds these rows to one parsing policy,
// and missing_data_commands runs the incoming call against the result. Handlers fetch values by
// option name, as cmd_linreg does with "-fin", so a spelling changed here must change in the
// handler too.
constexpr option_spec bmim_options[] = {opt_path("-d", required), opt_path("-dout", required), opt_text("-md")};
constexpr option_spec fmd_options[] = {opt_path("-d", required), opt_path("-d2", required),
                                       opt_path("-dout", required), opt_text("-md")};
// -scalar must be digits and "." after an optional "-" that a digit follows;
// only its last value is checked.
constexpr option_spec mfbs_options[] = {opt_path("-d", required), opt_path("-dout", required), opt_text("-md"),
                                        opt_float("-scalar", 1.0)};
constexpr option_spec aftf_options[] = {opt_path("-d", required), opt_path("-d2", required),
                                        opt_path("-dout", required)};
// Shared by getprofilestring, getprofileint and getprofilefloat, so a change here alters the
// options of all three words. Only -s may be left out.
constexpr option_spec profile_options[] = {opt_path("-d", required), opt_text("-s"), opt_text("-id", required),
                                           opt_path("-o", required)};
constexpr option_spec getfieldtype_options[] = {opt_path("-d", required), opt_text("-i", required),
                                                opt_path("-o", required)};
// The first five options must be given; -fout, -fout2 and -dataout may each be absent
// independently of the others.
constexpr option_spec editrules_options[] = {
    opt_path("-d", required),  opt_path("-erd", required), opt_path("-dout", required),
    opt_text("-md", required), opt_text("-edit", required), opt_path("-fout"),
    opt_path("-fout2"),        opt_path("-dataout")};
constexpr option_spec bmpcl_options[] = {opt_path("-d", required), opt_path("-d2", required),
                                         opt_path("-cout", required), opt_text("-md")};
constexpr option_spec debin_options[] = {opt_path("-d", required), opt_path("-d2", required),
                                         opt_path("-f", required), opt_text("-prc", required)};
constexpr option_spec clamp_options[] = {opt_path("-d", required), opt_path("-fmin", required),
                                         opt_path("-fmax", required)};
// datadist has no -md at all, while mdatadist below requires one along with a third path, -d3.
constexpr option_spec datadist_options[] = {opt_path("-d", required), opt_path("-d2", required),
                                            opt_path("-fout", required)};
constexpr option_spec mdatadist_options[] = {opt_path("-d", required), opt_path("-d2", required),
                                             opt_path("-d3", required), opt_path("-fout", required),
                                             opt_text("-md", required)};
constexpr option_spec cuttoint_options[] = {opt_path("-d", required), opt_text("-i", required)};
constexpr option_spec mvalcnt_options[] = {opt_path("-f", required), opt_path("-fout", required),
                                           opt_text("-md", required)};
// -remove is read and has no effect.
constexpr option_spec hashbin_options[] = {
    opt_text("-tablesize"), opt_path("-d", required), opt_path("-dout"), opt_path("-fout"),     opt_text("-md"),
    opt_text("-remove"),    opt_text("-A"),           opt_text("-h"),    opt_text("-threshold")};
constexpr option_spec accl_options[] = {opt_path("-d", required),    opt_path("-d2", required),
                                        opt_path("-c", required),    opt_path("-cout", required),
                                        opt_text("-md", required),   opt_text("-minhits", required)};
constexpr option_spec cmp_options[] = {opt_path("-d", required), opt_path("-d2", required),
                                       opt_text("-md", required)};
// -offset is a path and so names an entry; it does not take the number itself.
constexpr option_spec attchcldat_options[] = {opt_path("-c1", required), opt_path("-c2", required),
                                              opt_path("-cout", required), opt_path("-offset")};
// -d and -dout are both optional here because a required mark cannot say that one option needs
// another; check_pickhl adds that rule.
constexpr option_spec pickhl_options[] = {opt_path("-d"),
                                          opt_path("-dout"),
                                          opt_path("-c", required),
                                          opt_path("-clvis", required),
                                          opt_path("-cout", required),
                                          opt_text("-l", required)};
constexpr option_spec ksdist_options[] = {opt_path("-f1", required), opt_path("-f2", required), opt_path("-w1"),
                                          opt_path("-w2"), opt_path("-fout", required)};
// cmd_linreg sees an option left out as null and then takes 100000 iterations and an epsilon of
// 0.01. As the values are plain text, "-iterations x" reads 0 and is raised to 1, and an epsilon
// below 1e-7 is raised to 1e-7. An -operand that reads as neither 0 (fit) nor 1 (apply) is refused
// by the handler, not by this table.
constexpr option_spec linreg_options[] = {opt_text("-operand", required), opt_path("-fin", required),
                                          opt_path("-fout", required),    opt_path("-d", required),
                                          opt_text("-iterations"),        opt_text("-epsilon")};
constexpr option_spec calcsumfunc_options[] = {opt_path("-f", required), opt_path("-fout", required),
                                               opt_text("-n")};
constexpr option_spec build_svcld_options[] = {opt_path("-d", required), opt_text("-md", required),
                                               opt_path("-cout", required), opt_text("-clout", required)};
constexpr option_spec rowstat_options[] = {opt_path("-d", required), opt_path("-fout", required),
                                           opt_text("-statfunc", required)};
constexpr option_spec sord_options[] = {opt_path("-d", required), opt_text("-md"), opt_text("-v", required)};
constexpr option_spec calcsr_options[] = {opt_path("-f", required), opt_path("-fout", required)};
constexpr option_spec grad1d_options[] = {opt_path("-fx", required), opt_path("-fy", required),
                                          opt_path("-fout", required)};
constexpr option_spec times_options[] = {opt_path("-dout", required)};
// Only -dout is required, so the table lets through -f and -lmat together, either one alone, or
// neither.
constexpr option_spec gennorm_options[] = {opt_path("-f"), opt_path("-lmat"), opt_path("-dout", required),
                                           opt_text("-s")};
constexpr option_spec chol_options[] = {opt_path("-imat", required), opt_path("-omat", required)};
// -STOCHASTIC is a second name of -stochastic: the last of the two counts.
// Alone it switches the draws on; "-stochastic 1" and "-stochastic 0" too.
constexpr option_spec stochastic_option = opt_text_or_flag("-stochastic", 1);
// The alias is built from the same stochastic_option that stands in the table, which is what ties
// both spellings to one value: "-STOCHASTIC -stochastic 0" ends as 0, and "-stochastic 0
// -STOCHASTIC" ends as 1. Giving the alias a spec of its own would split them.
constexpr option_spec imputenorm_options[] = {
    opt_path("-d", required),  opt_path("-covmat", required), opt_path("-f", required),
    opt_text("-md", required), opt_path("-dout", required),   stochastic_option,
    opt_alias("-STOCHASTIC", stochastic_option)};

// pickhl needs -d to write -dout.
int check_pickhl(const command_args &a)
{
    // Only -dout without -d is refused; -d alone, both together, or neither pass.
    return a.has("-dout") && !a.has("-d") ? ERR_BAD_PARAMETERS : 0;
}

// The words in the order the module compares them.
constexpr command_word missing_data_words[] = {
    word_row("bmim", bmim_options, cmd_bmim),
    word_row("fmd", fmd_options, cmd_fmd),
    word_row("mfbs", mfbs_options, cmd_mfbs),
    word_row("aftf", aftf_options, cmd_aftf),
    word_row("getprofilestring", profile_options, cmd_getprofilestring),
    word_row("getprofileint", profile_options, cmd_getprofileint),
    word_row("getprofilefloat", profile_options, cmd_getprofilefloat),
    word_row("getfieldtype", getfieldtype_options, cmd_getfieldtype),
    word_row("editrules", editrules_options, cmd_editrules),
    word_row("bmpcl", bmpcl_options, cmd_bmpcl),
    word_row("debin", debin_options, cmd_debin),
    word_row("clamp", clamp_options, cmd_clamp),
    word_row("datadist", datadist_options, cmd_datadist),
    word_row("mdatadist", mdatadist_options, cmd_mdatadist),
    word_row("cuttoint", cuttoint_options, cmd_cuttoint),
    word_row("mvalcnt", mvalcnt_options, cmd_mvalcnt),
    word_row("hashbin", hashbin_options, cmd_hashbin),
    word_row("accl", accl_options, cmd_accl),
    word_row("cmp", cmp_options, cmd_cmp),
    word_row("attchcldat", attchcldat_options, cmd_attchcldat),
    word_row("pickhl", pickhl_options, cmd_pickhl, check_pickhl),
    word_row("ksdist", ksdist_options, cmd_ksdist),
    word_row("linreg", linreg_options, cmd_linreg),
    word_row("calcsumfunc", calcsumfunc_options, cmd_calcsumfunc),
    word_row("build_svcld", build_svcld_options, cmd_build_svcld),
    word_row("rowstat", rowstat_options, cmd_rowstat),
    word_row("sord", sord_options, cmd_sord),
    word_row("calcsr", calcsr_options, cmd_calcsr),
    word_row("grad1d", grad1d_options, cmd_grad1d),
    word_row("times", times_options, cmd_times),
    word_row("gennorm", gennorm_options, cmd_gennorm),
    word_row("chol", chol_options, cmd_chol),
    word_row("imputenorm", imputenorm_options, cmd_imputenorm),
};

// Built in a lambda so that the two settings are set by name and the other members keep their
// defaults, while the policy is still a compile-time constant. It holds for every word in the
// table, not for single options.
constexpr option_policy missing_data_policy = [] {
    option_policy p;
    // With this, a linreg line that ends in a bare "-epsilon" runs with the default of 0.01, as if
    // the option had not been typed.
    p.text_at_line_end_is_absent = true;
    // Concerns mfbs' -scalar, the one opt_float in these tables: in "-scalar x -scalar 2" the bad
    // first value is replaced before the check, so the line passes.
    p.numbers_checked_at_end = true;
    return p;
}();

}  // namespace

// Joins the rows and the policy under the module's name. A new word needs an option table and a
// row in missing_data_words; nothing changes here or in missing_data_commands.
const word_table missing_data_table = make_word_table("missing data", missing_data_words, missing_data_policy);

// The module's entry point: it keeps no state between calls and returns the result of
// run_word_table unchanged, so an error code is neither translated nor swallowed here.
int missing_data_commands(const module_call &call)
{
    return run_word_table(missing_data_table, call);
}

}  // namespace ril
