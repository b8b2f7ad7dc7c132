// The text command module (chain slot 12): document reading, letter coding,
// symbol probabilities, sentence and document coding, result pages and the
// evaluation of map models. Words are compared in table order, whole and
// with case. A name at the line's end counts as not given; an integer
// option whose default is -1 counts as not given when its value is -1; a
// real may be dots alone ("." reads as 0).
#include "kernel/interpreter/command_words.h"
#include "text/document_reading.h"
#include "text/letter_coding.h"
#include "text/model_evaluation.h"
#include "text/model_generation.h"
#include "text/result_pages.h"
#include "text/sentence_coding.h"
#include "text/text_module.h"
#include "text/text_normalisation.h"
#include "text/transition_models.h"

#include <climits>

namespace ril {
namespace {

// Binds the text command words to the functions that carry them out. Each row of text_words joins
// a word to its option specs, a handler and, for some words, a check on option combinations;
// text_commands passes that table and the incoming call to run_word_table. The handlers defined
// here keep no state: each fetches its options by name from command_args, hands them with
// call.root to one library function and returns that function's code unchanged. An option name
// must therefore be spelled alike in spec and handler. The constant here is the open upper end for
// in_range.
constexpr int32_t any_positive = INT32_MAX;

// ---- Document reading and letter coding ---------------------------------------

// codetext -f words -dout frame [-din selection] [mode flag] [-len n]. The
// mode lives in the slot of -split; of several mode flags the last counts.
constexpr option_spec codetext_options[] = {
    opt_path("-f", required),
    opt_path("-dout", required),
    opt_path("-din"),
    opt_flag("-split", code_mode_split, code_mode_slots),
    opt_flag_into("-prob", code_mode_prob, "-split"),
    opt_flag_into("-rlen", code_mode_rlen, "-split"),
    opt_flag_into("-lencod", code_mode_lencod, "-split"),
    opt_flag_into("-poscod", code_mode_poscod, "-split"),
    opt_flag_into("-excod", code_mode_excod, "-split"),
    opt_int("-len", -1),
};

// The six mode flags share one slot, so reading "-split" yields the chosen mode whichever flag was
// given; "-poscod" alone arrives here as code_mode_poscod.
int cmd_codetext(const module_call &call, const command_args &a)
{
    return code_text(call.root, a.text("-dout"), a.text("-din"), a.text("-f"), a.integer("-split"),
                     a.integer("-len"));
}

constexpr option_spec weight2str_options[] = {opt_path("-d", required), opt_path("-fout", required)};

int cmd_weight2str(const module_call &call, const command_args &a)
{
    return weights_to_strings(call.root, a.text("-d"), a.text("-fout"));
}

// instext -dout words -text text; [-sen]
constexpr option_spec instext_options[] = {opt_path("-dout", required), opt_text("-text", required),
                                           opt_flag("-sen")};

// "-sen" carries no value, so its presence is passed on as a truth value.
int cmd_instext(const module_call &call, const command_args &a)
{
    return insert_text_words(call.root, a.text("-dout"), a.text("-text"), a.has("-sen"));
}

// loadtext file -dout words -astxt k -sep c [-aout attributes -asis digits] [-sen]
constexpr option_spec loadtext_options[] = {
    opt_path("-dout", required), opt_path("-aout"),           opt_text("-asis"),
    opt_text("-astxt", required), opt_int("-sep", -1, required), opt_flag("-sen"),
};

// Attribute digits are of use only with a frame to put them in, so "-asis" without "-aout" is
// refused, and the refusal names the missing option. "-aout" without "-asis" passes.
int check_loadtext(const command_args &a)
{
    return a.has("-asis") && !a.has("-aout") ? refuse_missing_option(ERR_BAD_PARAMETERS, "loadtext", "-aout") : 0;
}

// The file name has no option before it: it is positional argument 0, which exists because the
// word's row is a positional_row with a count of 1.
int cmd_loadtext(const module_call &call, const command_args &a)
{
    return load_text_file(call.root, a.positional(0), a.text("-dout"), a.text("-aout"), a.text("-astxt"),
                          a.text("-asis"), a.integer("-sep"), a.has("-sen"));
}

// ---- Symbol probabilities and generation ----------------------------------------

constexpr option_spec prob_options[] = {opt_path("-f", required), opt_path("-dout", required),
                                        opt_path("-aout")};

// Differs from prob_options only by "-c": without classes the whole code field is taken as one
// sequence.
constexpr option_spec condprob_options[] = {opt_path("-f", required), opt_path("-c"), opt_path("-dout", required),
                                            opt_path("-aout")};

constexpr option_spec entropy_options[] = {opt_path("-d", required), opt_path("-fout", required)};

// The default of "-avg" is 0, not -1, so the rule that -1 means "not given" does not touch it:
// "-avg -1" is an ordinary value here.
constexpr option_spec to_string_options[] = {opt_path("-d", required), opt_path("-fout", required),
                                             opt_int("-avg", 0)};

constexpr option_spec pd2cld_options[] = {opt_path("-d", required), opt_path("-cout", required),
                                          opt_int("-avg", 0)};

// The library takes the output frame first and the words second, the reverse of the option list.
// Both are strings, so an accidental swap would still compile; the same holds for the next three
// handlers.
int cmd_codeprob(const module_call &call, const command_args &a)
{
    return word_transition_probabilities(call.root, a.text("-dout"), a.text("-f"), a.text("-aout"));
}

int cmd_textprob(const module_call &call, const command_args &a)
{
    return text_transition_probabilities(call.root, a.text("-dout"), a.text("-f"), a.text("-aout"));
}

int cmd_text3dprob(const module_call &call, const command_args &a)
{
    return text_3d_probabilities(call.root, a.text("-dout"), a.text("-f"), a.text("-aout"));
}

// The classes go between the codes and "-aout". The average class size written to "-aout" is
// defined only with classes.
int cmd_condprob(const module_call &call, const command_args &a)
{
    return code_transition_probabilities(call.root, a.text("-dout"), a.text("-f"), a.text("-c"), a.text("-aout"));
}

// Shares entropy_options with probent; the two words differ only in the function called, here the
// one that weighs each value by the logarithm of its field's sum.
int cmd_condent(const module_call &call, const command_args &a)
{
    return conditional_entropy(call.root, a.text("-d"), a.text("-fout"));
}

// Takes the logarithm of each value itself, so fields of unequal length are no obstacle here,
// while condent answers them with -203.
int cmd_probent(const module_call &call, const command_args &a)
{
    return probability_entropy(call.root, a.text("-d"), a.text("-fout"));
}

int cmd_prob2str(const module_call &call, const command_args &a)
{
    return model_to_strings(call.root, a.text("-d"), a.text("-fout"), a.integer("-avg"));
}

// -avg is read and has no effect.
int cmd_3d2str(const module_call &call, const command_args &a)
{
    return model_3d_to_strings(call.root, a.text("-d"), a.text("-fout"));
}

int cmd_pd2cld(const module_call &call, const command_args &a)
{
    return model_to_classes(call.root, a.text("-d"), a.text("-cout"), a.integer("-avg"));
}

// ---- Code lengths and map models ------------------------------------------------

constexpr option_spec complexity_options[] = {opt_path("-d", required), opt_path("-fout", required),
                                              in_range(opt_int("-acc", 0, required), 1, any_positive)};

// "-acc" may be left out here and is then 6, which lies inside the range; 0 and negative values
// lie outside it.
constexpr option_spec difference_options[] = {opt_path("-p", required), opt_path("-q", required),
                                              opt_path("-fout", required),
                                              in_range(opt_int("-acc", 6), 1, any_positive)};

constexpr option_spec modelcomp_options[] = {
    opt_path("-s", required), opt_path("-d", required), opt_path("-c", required), opt_path("-dout", required),
    opt_path("-pinf"),        opt_int("-acc", -1),      opt_flag("-cbook"),       opt_flag("-int"),
};

// "-l" and "-nn" are required and have the default -1, so writing "-nn -1" counts as leaving the
// option out.
constexpr option_spec nclosest_options[] = {
    opt_path("-s", required),     opt_path("-w"), opt_path("-d", required), opt_path("-cout", required),
    opt_path("-dout"),            opt_int("-l", -1, required), opt_int("-nn", -1, required),
};

// The default -1e30 of "-thres" doubles as the mark for "no threshold given", which check_nlargest
// looks for.
constexpr option_spec nlargest_options[] = {
    opt_path("-d", required), opt_path("-f"), opt_path("-cout", required), opt_int("-nn", -1, required),
    opt_float("-thres", -1e30),
};

// Field weights need a threshold the weighted sums can reach.
int check_nlargest(const command_args &a)
{
    // The comparison uses -1e29 rather than equality with -1e30, so float rounding of the default
    // cannot matter. With "-f" and no "-thres", -1e30 < -1e29 gives ERR_BAD_PARAMETERS; with
    // "-thres 0.5" the line passes. Without "-f" the threshold is not examined.
    return a.has("-f") && a.real("-thres") < -1e29f ? ERR_BAD_PARAMETERS : 0;
}

int cmd_nlargest(const module_call &call, const command_args &a)
{
    return largest_fields(call.root, a.text("-d"), a.text("-f"), a.text("-cout"), a.integer("-nn"),
                          a.real("-thres"));
}

constexpr option_spec codesent_options[] = {
    opt_path("-c1", required), opt_path("-c2", required), opt_path("-dout", required), opt_path("-din"),
    opt_path("-inds"),         opt_flag("-bin"),          opt_flag("-step"),
};

// -din is read and has no effect.
int cmd_codesent(const module_call &call, const command_args &a)
{
    return code_sentences(call.root, a.text("-c1"), a.text("-c2"), a.text("-dout"), a.text("-inds"), a.has("-bin"),
                          a.has("-step"));
}

constexpr option_spec viewpd_options[] = {
    opt_path("-s", required), opt_path("-d", required), opt_path("-c", required),
    opt_path("-dhisto"),      opt_path("-shisto"),      opt_path("-rhisto"),
};

// The three histogram outputs are optional one by one, but at least one must be given, or the
// command would have nothing to write.
int check_viewpd(const command_args &a)
{
    return a.has("-dhisto") || a.has("-shisto") || a.has("-rhisto") ? 0 : ERR_BAD_PARAMETERS;
}

constexpr option_spec optacc_options[] = {
    opt_path("-s"),     opt_path("-d", required), opt_path("-c"),     opt_path("-fout", required),
    opt_int("-acc", -1), opt_flag("-files"),      opt_flag("-cbook"),
};

// "-s" needs "-c" beside it; "-c" without "-s" passes.
int check_optacc(const command_args &a)
{
    return a.has("-s") && !a.has("-c") ? ERR_BAD_PARAMETERS : 0;
}

constexpr option_spec kernel_options[] = {opt_path("-d", required), opt_path("-dout", required),
                                          opt_int("-nkern", -1, required)};

constexpr option_spec evalkern_options[] = {opt_path("-f", required), opt_path("-k", required),
                                            opt_path("-fout", required)};

// ---- Text normalisation, sentences and result pages ------------------------------

constexpr option_spec field_options[] = {opt_path("-f", required), opt_path("-fout")};

// Unlike field_options, "-fout" is required: hyphenation writes a new field and has no in-place
// form.
constexpr option_spec fihyph_options[] = {opt_path("-f", required), opt_path("-fout", required)};

// Without "-fout" the field named by "-f" is itself changed, and its accented text is then gone;
// tolower works the same way.
int cmd_descand(const module_call &call, const command_args &a)
{
    return strip_accents_of_field(call.root, a.text("-f"), a.text("-fout"));
}

int cmd_tolower(const module_call &call, const command_args &a)
{
    return lower_case_field(call.root, a.text("-f"), a.text("-fout"));
}

int cmd_fihyph(const module_call &call, const command_args &a)
{
    return hyphenate_field(call.root, a.text("-f"), a.text("-fout"));
}

constexpr option_spec cldoc2www_options[] = {
    opt_path("-td", required),   opt_path("-sd", required),    opt_path("-qd"),
    opt_path("-skey", required), opt_path("-wind", required),  opt_path("-sbind", required),
    opt_path("-qind"),           opt_path("-cl", required),    opt_flag("-color"),
    opt_text("-text"),           opt_text("-o", required),
};

// A query coding needs its entries: "-qd" without "-qind" is refused, while "-qind" alone passes.
int check_cldoc2www(const command_args &a)
{
    return a.has("-qd") && !a.has("-qind") ? ERR_BAD_PARAMETERS : 0;
}

// The request is filled by field name, which keeps its ten strings from being mixed up as a long
// argument list could. It is a local object, so it lasts only until write_result_page returns.
int cmd_cldoc2www(const module_call &call, const command_args &a)
{
    result_page_request page;
    page.words = a.text("-td");
    page.coding = a.text("-sd");
    page.keys = a.text("-skey");
    page.entries = a.text("-wind");
    page.begins = a.text("-sbind");
    page.chosen = a.text("-cl");
    page.query = a.text("-qd");
    page.query_entries = a.text("-qind");
    page.title = a.text("-text");
    page.file = a.text("-o");
    page.colour = a.has("-color");
    return write_result_page(call.root, page);
}

// With neither option given the range is 1 and the base 0.
constexpr option_spec scalecod_options[] = {
    opt_path("-d", required), opt_path("-dout"), opt_float("-range", 1), opt_float("-base", 0), opt_path("-maxout"),
};

int cmd_scalecod(const module_call &call, const command_args &a)
{
    return scale_codes(call.root, a.text("-d"), a.text("-dout"), a.real("-range"), a.real("-base"),
                       a.text("-maxout"));
}

constexpr option_spec idf_options[] = {opt_path("-d", required), opt_path("-dout"), opt_path("-fout", required)};

// "-fout" goes before "-dout" in this call, although the option list names them the other way
// round.
int cmd_idf(const module_call &call, const command_args &a)
{
    return inverse_document_frequencies(call.root, a.text("-d"), a.text("-fout"), a.text("-dout"));
}

constexpr option_spec matchrec_options[] = {opt_path("-d1", required), opt_path("-d2", required),
                                            opt_path("-dout", required), opt_text("-pref")};

int cmd_matchrec(const module_call &call, const command_args &a)
{
    return match_records(call.root, a.text("-d1"), a.text("-d2"), a.text("-dout"), a.text("-pref"));
}

// Words that take the same options share one spec array, so a change to prob_options reaches
// codeprob, textprob and text3dprob together. The last argument, where present, is a check for
// rules between options that the single specs cannot state.
constexpr command_word text_words[] = {
    word_row("codetext", codetext_options, cmd_codetext),
    word_row("weight2str", weight2str_options, cmd_weight2str),
    word_row("instext", instext_options, cmd_instext),
    positional_row("loadtext", 1, loadtext_options, cmd_loadtext, check_loadtext),
    word_row("codeprob", prob_options, cmd_codeprob),
    word_row("textprob", prob_options, cmd_textprob),
    word_row("text3dprob", prob_options, cmd_text3dprob),
    word_row("condprob", condprob_options, cmd_condprob),
    word_row("condent", entropy_options, cmd_condent),
    word_row("probent", entropy_options, cmd_probent),
    word_row("prob2str", to_string_options, cmd_prob2str),
    word_row("3d2str", to_string_options, cmd_3d2str),
    word_row("pd2cld", pd2cld_options, cmd_pd2cld),
    word_row("complexity", complexity_options, cmd_complexity),
    word_row("difference", difference_options, cmd_difference),
    word_row("modelcomp", modelcomp_options, cmd_modelcomp),
    word_row("nclosest", nclosest_options, cmd_nclosest),
    word_row("nlargest", nlargest_options, cmd_nlargest, check_nlargest),
    word_row("codesent", codesent_options, cmd_codesent),
    word_row("viewpd", viewpd_options, cmd_viewpd, check_viewpd),
    word_row("optacc", optacc_options, cmd_optacc, check_optacc),
    word_row("kernel", kernel_options, cmd_kernel),
    word_row("evalkern", evalkern_options, cmd_evalkern),
    word_row("descand", field_options, cmd_descand),
    word_row("tolower", field_options, cmd_tolower),
    word_row("fihyph", fihyph_options, cmd_fihyph),
    word_row("cldoc2www", cldoc2www_options, cmd_cldoc2www, check_cldoc2www),
    word_row("scalecod", scalecod_options, cmd_scalecod),
    word_row("idf", idf_options, cmd_idf),
    word_row("matchrec", matchrec_options, cmd_matchrec),
};

// The lambda is called on the spot, so the policy is a compile-time constant whose switches are
// set by name and whose other members keep their defaults. Turning off minus_one_is_absent would
// let "-nn -1" through as a given value.
constexpr option_policy text_policy = [] {
    option_policy p;
    p.text_at_line_end_is_absent = true;
    p.minus_one_is_absent = true;
    p.real_may_lack_digits = true;
    return p;
}();

}  // namespace

// Stands outside the unnamed namespace because text_module.h declares it extern. That earlier
// declaration gives it external linkage; a constexpr object at namespace scope would otherwise be
// private to this source file, and users of the header would fail to link.
constexpr word_table text_table = make_word_table("text", text_words, text_policy);

int text_commands(const module_call &call)
{
    return run_word_table(text_table, call);
}

}  // namespace ril
