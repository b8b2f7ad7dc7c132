// The data command module: the word table. The kernel's reader fills each
// word's command_args record before its handler runs.
#include <stdint.h>

#include <iterator>

#include "data/frames/class_ops.h"
#include "data/statistics/class_stats.h"
#include "data/data_module.h"
#include "data/data_words.h"
#include "data/statistics/field_stats.h"
#include "data/sorting/joins.h"

namespace ril {
namespace {

// ---- Options of each word, in the order they are tested ----------------------

// A sequence holds at least one record.
constexpr option_spec sequence_length = in_range(opt_int("-len", -1, required), 1, INT32_MAX);

// The flag stores one of two values: -1 when -desc is given and 1 when it is not. The handler
// therefore always gets a nonzero sign and must not test the option as a yes or no.
constexpr option_spec sort_options[] = {
    opt_text("-k", required), opt_text("-d", required), opt_text("-dout", required),
    opt_flag("-desc", -1, 1)};
// -fout is required here while -dout may be left out, the reverse of most class words. The flag -v
// reads back as 1 when given; clquar and fldquar use the same name for a real, so a handler has to
// ask for the type its own row declares.
constexpr option_spec expr_options[] = {
    opt_text("-dout"), opt_text("-fout", required), opt_text("-failcode"),
    opt_text("-expr", required), opt_flag("-v", 1)};
// Each selection flag stores its own CLSTAT_ constant instead of 1, so -min reads back as
// CLSTAT_MIN. The -md value stays text after its number check, because a handler builds the
// missing code from the characters, as cmd_msdbycen does with make_missing_code.
constexpr option_spec clstat_options[] = {
    opt_text("-d", required), opt_text("-c", required), opt_text("-dout", required),
    opt_number_text("-md"), opt_text("-sw"), opt_flag("-all", CLSTAT_ALL), opt_flag("-min", CLSTAT_MIN),
    opt_flag("-max", CLSTAT_MAX), opt_flag("-sum", CLSTAT_SUM), opt_flag("-avg", CLSTAT_AVG),
    opt_flag("-var", CLSTAT_VAR), opt_flag("-adev", CLSTAT_ADEV), opt_flag("-quar", CLSTAT_QUAR),
    opt_flag("-med", CLSTAT_MED), opt_flag("-hits", CLSTAT_HITS), opt_flag("-name", CLSTAT_NAME),
    opt_flag("-id", CLSTAT_ID)};
// The -id flag is inverted: giving it stores 0 and leaving it out stores 1. A handler that reads
// the value as "-id was given" would do the opposite of what was typed.
constexpr option_spec clname_options[] = {
    opt_text("-c", required), opt_text("-fout", required), opt_flag("-id", 0, 1),
    opt_text("-dout", required)};
// clmin, clmax and clkey share this list, so an option added or made required here changes all
// three words. It differs from the clsum list in having no -sw, which makes -sw an unknown option
// (-3) for these words.
constexpr option_spec clmin_options[] = {
    opt_text("-d", required), opt_text("-c", required), opt_text("-dout", required),
    opt_text("-ext"), opt_number_text("-md")};
// Shared by clsum, clavg and clvar, each with its own handler. These three handlers have to cope
// with the same optional -ext, -md and -sw, any of which may be absent.
constexpr option_spec clsum_options[] = {
    opt_text("-d", required), opt_text("-c", required), opt_text("-dout", required),
    opt_text("-ext"), opt_number_text("-md"), opt_text("-sw")};
// Both -ext1 and -ext2 are required, unlike the single optional -ext of clmin and clsum, so the
// handler runs with both texts present.
constexpr option_spec cladev_options[] = {
    opt_text("-d", required), opt_text("-c", required), opt_text("-dout", required),
    opt_text("-ext1", required), opt_text("-ext2", required), opt_number_text("-md")};
constexpr option_spec clhits_options[] = {
    opt_text("-c", required), opt_text("-fout", required), opt_text("-dout")};
// The -max default of 2 applies when the option is left out. No in_range wraps it, so a typed 0 or
// negative number reaches the handler unchanged.
constexpr option_spec clhisto_options[] = {
    opt_text("-c", required), opt_text("-f", required), opt_text("-dout", required),
    opt_int("-max", 2)};
// Here -v takes a real and is 50.0 when not given. There is no range on it, so a value such as -5
// or 200 gets past the reader and any limit is the handler's to apply.
constexpr option_spec clquar_options[] = {
    opt_text("-d", required), opt_text("-c", required), opt_text("-dout", required),
    opt_float("-v", 50.0), opt_text("-ext"), opt_number_text("-md"), opt_text("-sw")};
// The two flags have opposite senses. -gavg stores 0 when given and 1 when absent, while -local
// stores 1 when given, so with neither typed -gavg reads as 1.
constexpr option_spec cldist_options[] = {
    opt_text("-d", required), opt_text("-c", required), opt_text("-dout", required),
    opt_text("-dmax"), opt_text("-fmin"), opt_flag("-gavg", 0, 1), opt_flag("-local", 1)};
// Only -d1 and -dout are required. The second frame, both class options and the remaining outputs
// may each be absent, and no rule across options is attached to the row, so the handler sees every
// combination of them.
constexpr option_spec dist_options[] = {
    opt_text("-d1", required), opt_text("-d2"), opt_text("-cl1"), opt_text("-cl2"),
    opt_text("-dout", required), opt_text("-dmin"), opt_text("-davg"), opt_text("-dmax"),
    opt_text("-lev"), opt_flag("-ham", 1)};
// One list serves clinsec, clunion and cldiff, and one handler runs for all three. The typed word
// survives only as a.operation(), so the three rows must keep their distinct operation values.
constexpr option_spec class_set_options[] = {
    opt_text("-clout", required), opt_text("-cl1", required), opt_text("-cl2", required)};
// The same arrangement for cldinsec, cldunion and clddiff, with -cout, -c1 and -c2 in place of
// -clout, -cl1 and -cl2. The lists cannot be merged, because a token that is no option of the word
// answers -3.
constexpr option_spec cldata_set_options[] = {
    opt_text("-cout", required), opt_text("-c1", required), opt_text("-c2", required)};
constexpr option_spec cldind_options[] = {
    opt_text("-c", required), opt_text("-d", required), opt_text("-fout", required)};
// As in clstat, each selection flag stores its own constant, here from the FLDSTAT_ set. The two
// sets are separate, so a handler must test against the set its own list uses.
constexpr option_spec fldstat_options[] = {
    opt_text("-d", required), opt_text("-dout", required), opt_number_text("-md"), opt_text("-sw"),
    opt_flag("-min", FLDSTAT_MIN), opt_flag("-max", FLDSTAT_MAX), opt_flag("-sum", FLDSTAT_SUM),
    opt_flag("-var", FLDSTAT_VAR), opt_flag("-avg", FLDSTAT_AVG), opt_flag("-dev", FLDSTAT_DEV)};
// Shared by fldmin and fldmax. The result goes to the required -fout, and the handlers must accept
// a missing -dout.
constexpr option_spec fldmin_options[] = {
    opt_text("-d", required), opt_text("-dout"), opt_text("-fout", required), opt_number_text("-md")};
// Shared by fldsum, fldavg, fldvar and flddev; it is the fldmin list with -sw added.
constexpr option_spec fldsum_options[] = {
    opt_text("-d", required), opt_text("-dout"), opt_text("-fout", required), opt_number_text("-md"),
    opt_text("-sw")};
constexpr option_spec fldquar_options[] = {
    opt_text("-d", required), opt_text("-fout", required), opt_float("-v", 50.0), opt_number_text("-md"),
    opt_text("-sw")};
constexpr option_spec cmpquar_options[] = {
    opt_text("-d1", required), opt_text("-d2", required), opt_text("-dout", required)};
constexpr option_spec fldhisto_options[] = {
    opt_text("-dout", required), opt_text("-f", required), opt_int("-max", 1), opt_flag("-cum", 1),
    opt_flag("-bounds", 1)};
// This list is read under prepro_policy, so the optional -d2 or -md typed as the last token is
// refused instead of being treated as absent.
constexpr option_spec prepro_options[] = {
    opt_text("-d", required), opt_text("-dout", required), opt_flag("-n", 1), opt_flag("-e", 1),
    opt_flag("-edev", 1), opt_text("-d2"), opt_number_text("-md")};
constexpr option_spec equ_options[] = {
    opt_text("-d", required), opt_text("-d2"), opt_text("-dout", required), opt_number_text("-md")};
constexpr option_spec norm_options[] = {
    opt_text("-d", required), opt_text("-dout", required), opt_number_text("-md")};
// The default -1.0 lies outside 0 to 100, but it never reaches the handler: -p is required, so
// leaving it out answers -3 first. A typed "." reads 0 and is accepted, while 101 is refused.
constexpr option_spec noise_options[] = {
    opt_text("-d", required), opt_text("-dout", required),
    in_range(opt_float("-p", -1.0, required), 0, 100)};
// Three flags share one value stored under -scale: -scale gives 1, -scale1 gives 2 and -limit1
// gives 3. The handler reads the chosen mode from -scale, and a new mode needs a number not yet
// used. The -maxdist and -npow defaults, -1.0 and 1.0, both pass check_grpms.
constexpr option_spec grpms_options[] = {
    opt_text("-d", required), opt_text("-dout", required), opt_text("-dmax"),
    opt_float("-maxdist", -1.0), opt_float("-npow", 1.0), opt_flag("-logsig", 1),
    opt_flag("-scale", 1), opt_flag_into("-scale1", 2, "-scale"),
    opt_flag_into("-limit1", 3, "-scale"), opt_flag("-null", 1)};
constexpr option_spec loccode_options[] = {
    opt_text("-f", required), opt_text("-fout", required),
    in_range(opt_int("-l", 0, required), 1, INT32_MAX)};
// -bits must be at least 1 and is required, so its default of 0 is never seen by the handler.
// -grps and -wght have no range, and a stored 0 may mean either a typed 0 or an option left out.
constexpr option_spec lcode2bin_options[] = {
    opt_text("-f", required), opt_text("-dout", required),
    in_range(opt_int("-bits", 0, required), 1, INT32_MAX), opt_int("-grps", 0),
    opt_float("-wght", 0.0)};
constexpr option_spec sums2prob_options[] = {
    opt_text("-d", required), opt_text("-dout", required)};
// All three outputs are optional one by one. The rule that at least one of -cout and -dout is
// present cannot be expressed per option and is kept by check_clcomb.
constexpr option_spec clcomb_options[] = {
    opt_text("-d", required), opt_text("-c1", required), opt_text("-c2", required),
    opt_text("-cout"), opt_text("-dout"), opt_text("-lout"), opt_flag("-bin", 1)};
// The keys are required but the frames -d1 and -d2 are not, so the handler must allow for either
// frame being absent.
constexpr option_spec ijoin_options[] = {
    opt_text("-d1"), opt_text("-d2"), opt_text("-k1", required), opt_text("-k2", required),
    opt_text("-dout", required)};
constexpr option_spec join_options[] = {
    opt_text("-d1"), opt_text("-d2"), opt_text("-k1", required), opt_text("-k2", required),
    opt_text("-dout", required), opt_flag("-ordered", 1)};
constexpr option_spec joinind_options[] = {
    opt_text("-k1", required), opt_text("-k2", required), opt_text("-cout", required),
    opt_flag("-full", 1), opt_flag("-first", 1)};
// Both flags store UNIQ_ constants instead of 1, and both may be given on one line.
constexpr option_spec uniq_options[] = {
    opt_text("-d", required), opt_text("-cout", required), opt_flag("-auto", UNIQ_AUTO_NAMES),
    opt_flag("-nofld", UNIQ_NO_FIELD_NAMES)};
constexpr option_spec selrec_options[] = {
    opt_text("-d", required), opt_text("-dout", required), opt_text("-expr", required),
    opt_flag("-v", 1)};
// The range starts at -1 because -1 stands for "no length". Typing -len -1 is therefore the same
// as leaving -len out, and check_serie then insists on -d. Raising the lower bound would not match
// that default.
constexpr option_spec serie_options[] = {
    opt_text("-d"), in_range(opt_int("-len", -1), -1, INT32_MAX), opt_text("-fout", required),
    opt_int("-start", 0), opt_int("-step", 1)};
// These options come on top of the three positional values the gen row asks for. -s may be 0, so
// the handler must cope with an empty result; -dim has no range.
constexpr option_spec gen_options[] = {
    opt_text("-dout", required), in_range(opt_int("-s", 10), 0, INT32_MAX), opt_int("-dim", 1)};
constexpr option_spec attchdat_options[] = {
    opt_text("-dout", required), opt_text("-d", required)};
constexpr option_spec selcl_options[] = {
    opt_text("-clout", required), opt_text("-cout", required), opt_text("-expr", required),
    opt_flag("-v", 1)};
constexpr option_spec evalrecs_options[] = {
    opt_text("-d", required), opt_text("-dout", required), opt_text("-mac", required)};
constexpr option_spec addcld_options[] = {
    opt_text("-c", required)};
constexpr option_spec addcl_options[] = {
    opt_text("-c", required), opt_text("-cl", required)};
// -id is required, so its default of 0 is never used and a 0 seen by the handler was typed. In
// shftcld, where -id is optional, 0 can also mean that it was left out.
constexpr option_spec updcl_options[] = {
    opt_text("-cl", required), opt_int("-id", 0, required), opt_flag("-new", 1)};
constexpr option_spec shftcld_options[] = {
    opt_text("-c", required), opt_text("-cout"), opt_int("-id", 0)};
constexpr option_spec mergecld_options[] = {
    opt_text("-c1", required), opt_text("-c2", required), opt_text("-cout", required)};
constexpr option_spec findcl_options[] = {
    opt_text("-c1", required), opt_text("-c2", required), opt_flag("-first", 1),
    opt_text("-cout", required)};
// Shared by uniqcl and cpcld, which both read one class data set and write another.
constexpr option_spec cldata_pair_options[] = {
    opt_text("-c", required), opt_text("-cout", required)};
constexpr option_spec cpcl_options[] = {
    opt_text("-cl", required), opt_text("-clout", required), opt_text("-cout", required)};
constexpr option_spec selcld_options[] = {
    opt_text("-c", required), opt_text("-cout", required), opt_text("-expr", required),
    opt_flag("-v", 1), opt_flag("-empty", 1)};
constexpr option_spec pickrec_options[] = {
    opt_text("-d", required), opt_text("-c", required), opt_text("-dout", required)};
constexpr option_spec bin_options[] = {
    opt_text("-d", required), opt_text("-c", required), opt_text("-pre"),
    opt_text("-dout", required), opt_number_text("-md")};
constexpr option_spec evalcld_options[] = {
    opt_text("-c", required), opt_text("-clout", required), opt_text("-mac", required)};
constexpr option_spec bmucl_options[] = {
    opt_text("-d2", required), opt_text("-c1", required), opt_text("-d1", required),
    opt_text("-cout", required), opt_int("-min", 0)};
// -min and -max are texts here, but flags in clstat and reals in equrec. Option names carry no
// fixed type across words.
constexpr option_spec gagrps_options[] = {
    opt_text("-cmac", required), opt_text("-emac", required), opt_text("-min", required),
    opt_text("-max", required), opt_int("-imax", 10), opt_int("-gmax", 5),
    opt_text("-cout", required)};
// Shared by time2sec and sec2time, so -sep is accepted, and may be absent, in both directions.
constexpr option_spec time_options[] = {
    opt_text("-f", required), opt_text("-fout", required), opt_text("-sep")};
// sequence_length rejects a -len below 1 before the handler runs. The two steps default to 1 and
// have no range, so 0 and negative steps get through.
constexpr option_spec selseq_options[] = {
    opt_text("-d", required), opt_text("-cout", required), sequence_length, opt_int("-step1", 1),
    opt_int("-step2", 1)};
constexpr option_spec concseq_options[] = {
    opt_text("-d", required), opt_text("-c"), opt_text("-dout", required), sequence_length,
    opt_int("-step1", 1), opt_int("-step2", 1), opt_flag("-empty", 1)};
constexpr option_spec equrec_options[] = {
    opt_text("-d", required), opt_text("-dout", required), opt_float("-min", 0.0),
    opt_float("-max", 1.0), opt_flag("-global", 1)};
constexpr option_spec mixseq_options[] = {
    opt_text("-k1", required), opt_text("-d1", required), opt_text("-k2", required),
    opt_text("-d2", required), opt_text("-dout", required)};
constexpr option_spec compact_options[] = {
    opt_text("-d", required), opt_text("-dout", required), opt_text("-fout")};
// -step is a real here, while serie has an integer -step. -max must be at least 1, and its default
// of 2 satisfies that.
constexpr option_spec fnoise_options[] = {
    opt_text("-d", required), opt_text("-f", required), opt_text("-dout", required),
    opt_text("-fout", required), opt_float("-step", 0.1),
    in_range(opt_int("-max", 2), 1, INT32_MAX)};
constexpr option_spec msd_options[] = {
    opt_text("-d", required), opt_text("-ddist"), opt_text("-dout", required), opt_text("-cout"),
    opt_number_text("-md", optional, "-9999.0"), opt_int("-num", 1073741824), opt_flag("-ver", 1),
    opt_flag("-stat", 1)};
// -d2 and -c are optional to the reader, yet cmd_msdbycen itself answers -3 when either is
// missing. The -md default is given as text because the handler passes the characters to
// make_missing_code.
constexpr option_spec msdbycen_options[] = {
    opt_text("-d", required), opt_text("-d2"), opt_text("-c"), opt_text("-dout", required),
    opt_number_text("-md", optional, "-9999.0"), opt_flag("-ver", 1)};
constexpr option_spec grp2rt_options[] = {
    opt_text("-d1", required), opt_text("-d2", required), opt_text("-c1", required),
    opt_text("-c2", required), opt_float("-error", 0.5), opt_float("-sig", -1.0),
    opt_int("-imax", 1), opt_text("-rtout", required)};
constexpr option_spec rt2text_options[] = {
    opt_text("-rt", required), opt_float("-sig", -1.0), opt_text("-d"), opt_text("-o", required),
    opt_flag("-sort", 1)};

// ---- Rules across options (each answers 0 or -3) ------------------------------

int check_grpms(const command_args &a)
{
    // With neither option typed, -npow is 1.0 and -maxdist is -1.0, so the check passes. A
    // negative -maxdist is allowed and only exactly 0 is refused; "-maxdist ." reads 0 and so
    // answers -3.
    return a.real("-npow") > 0.0f && a.real("-maxdist") != 0.0f ? 0 : ERR_BAD_PARAMETERS;
}

// A line that names -lout but neither -cout nor -dout is refused, since -lout does not count as an
// output here.
int check_clcomb(const command_args &a)
{
    // Under data_policy a -dout that ends the line without a name counts as absent, so it does not
    // satisfy this test by itself.
    return a.has("-dout") || a.has("-cout") ? 0 : ERR_BAD_PARAMETERS;
}

// The series needs a source for its length: a frame or an explicit -len. Both together are
// accepted, and the handler has to settle which one wins.
int check_serie(const command_args &a)
{
    // The test compares with the -len default, so that default and this -1 must change together. A
    // -len of 0 without -d passes.
    return a.has("-d") || a.integer("-len") != -1 ? 0 : ERR_BAD_PARAMETERS;
}

// ---- The table ---------------------------------------------------------------------

// A name or code option at the line's end counts as not given; a real may be
// "." characters alone (it reads 0).
constexpr option_policy data_policy = [] {
    // The lambda runs at compile time and starts from the default policy, so settings not named
    // here keep the kernel's defaults.
    option_policy p;
    // For example, "serie -len 5 -fout x -d" is accepted as if -d had not been typed. A required
    // option cut short this way still answers -3, because it then counts as missing.
    p.text_at_line_end_is_absent = true;
    p.real_may_lack_digits = true;
    return p;
}();

// prepro alone refuses a name or code option at the line's end.
constexpr option_policy prepro_policy = [] {
    // Starting from a copy keeps prepro in step with any later change to data_policy, including
    // the rule for reals without digits.
    option_policy p = data_policy;
    p.text_at_line_end_is_absent = false;
    return p;
}();

// The 79 words in test order.
constexpr command_word data_words[] = {
    word_row("sort", sort_options, cmd_sort),
    word_row("expr", expr_options, cmd_expr),
    word_row("clstat", clstat_options, cmd_clstat),
    word_row("clname", clname_options, cmd_clname),
    word_row("clmin", clmin_options, cmd_clmin),
    word_row("clmax", clmin_options, cmd_clmax),
    word_row("clsum", clsum_options, cmd_clsum),
    word_row("clavg", clsum_options, cmd_clavg),
    word_row("clvar", clsum_options, cmd_clvar),
    word_row("cladev", cladev_options, cmd_cladev),
    word_row("clkey", clmin_options, cmd_clkey),
    word_row("clhits", clhits_options, cmd_clhits),
    word_row("clhisto", clhisto_options, cmd_clhisto),
    word_row("clquar", clquar_options, cmd_clquar),
    word_row("cldist", cldist_options, cmd_cldist),
    word_row("dist", dist_options, cmd_dist),
    operation_row("clinsec", CLASS_INTERSECTION, class_set_options, cmd_clinsec),
    operation_row("clunion", CLASS_UNION, class_set_options, cmd_clinsec),
    operation_row("cldiff", CLASS_SYMMETRIC_DIFFERENCE, class_set_options, cmd_clinsec),
    operation_row("cldinsec", CLASS_INTERSECTION, cldata_set_options, cmd_cldinsec),
    operation_row("cldunion", CLASS_UNION, cldata_set_options, cmd_cldinsec),
    operation_row("clddiff", CLASS_SYMMETRIC_DIFFERENCE, cldata_set_options, cmd_cldinsec),
    word_row("cldind", cldind_options, cmd_cldind),
    word_row("fldstat", fldstat_options, cmd_fldstat),
    word_row("fldmin", fldmin_options, cmd_fldmin),
    word_row("fldmax", fldmin_options, cmd_fldmax),
    word_row("fldsum", fldsum_options, cmd_fldsum),
    word_row("fldavg", fldsum_options, cmd_fldavg),
    word_row("fldvar", fldsum_options, cmd_fldvar),
    word_row("flddev", fldsum_options, cmd_flddev),
    word_row("fldquar", fldquar_options, cmd_fldquar),
    word_row("cmpquar", cmpquar_options, cmd_cmpquar),
    word_row("fldhisto", fldhisto_options, cmd_fldhisto),
    with_policy(word_row("prepro", prepro_options, cmd_prepro), prepro_policy),
    word_row("equ", equ_options, cmd_equ),
    word_row("norm", norm_options, cmd_norm),
    word_row("noise", noise_options, cmd_noise),
    word_row("grpms", grpms_options, cmd_grpms, check_grpms),
    word_row("loccode", loccode_options, cmd_loccode),
    word_row("lcode2bin", lcode2bin_options, cmd_lcode2bin),
    word_row("sums2prob", sums2prob_options, cmd_sums2prob),
    word_row("clcomb", clcomb_options, cmd_clcomb, check_clcomb),
    word_row("ijoin", ijoin_options, cmd_ijoin),
    word_row("join", join_options, cmd_join),
    word_row("joinind", joinind_options, cmd_joinind),
    word_row("uniq", uniq_options, cmd_uniq),
    word_row("selrec", selrec_options, cmd_selrec),
    word_row("serie", serie_options, cmd_serie, check_serie),
    positional_row("gen", 3, gen_options, cmd_gen),
    word_row("attchdat", attchdat_options, cmd_attchdat),
    word_row("selcl", selcl_options, cmd_selcl),
    word_row("evalrecs", evalrecs_options, cmd_evalrecs),
    word_row("addcld", addcld_options, cmd_addcld),
    word_row("addcl", addcl_options, cmd_addcl),
    word_row("updcl", updcl_options, cmd_updcl),
    word_row("shftcld", shftcld_options, cmd_shftcld),
    word_row("mergecld", mergecld_options, cmd_mergecld),
    word_row("findcl", findcl_options, cmd_findcl),
    word_row("uniqcl", cldata_pair_options, cmd_uniqcl),
    word_row("cpcld", cldata_pair_options, cmd_cpcld),
    word_row("cpcl", cpcl_options, cmd_cpcl),
    word_row("selcld", selcld_options, cmd_selcld),
    word_row("pickrec", pickrec_options, cmd_pickrec),
    word_row("bin", bin_options, cmd_bin),
    word_row("evalcld", evalcld_options, cmd_evalcld),
    word_row("bmucl", bmucl_options, cmd_bmucl),
    word_row("gagrps", gagrps_options, cmd_gagrps),
    word_row("time2sec", time_options, cmd_time2sec),
    word_row("sec2time", time_options, cmd_sec2time),
    word_row("selseq", selseq_options, cmd_selseq),
    word_row("concseq", concseq_options, cmd_concseq),
    word_row("equrec", equrec_options, cmd_equrec),
    word_row("mixseq", mixseq_options, cmd_mixseq),
    word_row("compact", compact_options, cmd_compact),
    word_row("fnoise", fnoise_options, cmd_fnoise),
    word_row("msd", msd_options, cmd_msd),
    word_row("msdbycen", msdbycen_options, cmd_msdbycen),
    word_row("grp2rt", grp2rt_options, cmd_grp2rt),
    word_row("rt2text", rt2text_options, cmd_rt2text),
};

static_assert(std::size(data_words) == 79, "the module knows 79 words");


}  // namespace

// A constexpr object at namespace scope has internal linkage by default. The extern declaration in
// data_module.h, included above, is what makes this table visible to other source files, so that
// include must stay.
constexpr word_table data_table = make_word_table("data", data_words, data_policy);

// The single entry for every word of the module. A word not in the table answers -950, which
// differs from the -3 given for a known word with bad options.
int data_commands(const module_call &call)
{
    return run_word_table(data_table, call);
}

}  // namespace ril
