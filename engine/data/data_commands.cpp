// The data command module: the word table and the reading of options.
#include <assert.h>
#include <string.h>

#include <iterator>
#include <new>
#include <vector>

#include "data/data_module.h"
#include "data/data_words.h"
#include "data/numeric_text.h"
#include "data/data_module.h"
#include "kernel/interpreter/tokens.h"

namespace ril {
namespace {

constexpr need R = need::required;

// ---- Options of each word, in the order they are tested ----------------------

constexpr data_option sort_options[] = {
    opt_text("-k", R), opt_text("-d", R), opt_text("-dout", R), opt_flag("-desc", -1, 1)};
constexpr data_option expr_options[] = {
    opt_text("-dout"), opt_text("-fout", R), opt_text("-failcode"), opt_text("-expr", R),
    opt_flag("-v", 1)};
constexpr data_option clname_options[] = {
    opt_text("-c", R), opt_text("-fout", R), opt_flag("-id", 0, 1), opt_text("-dout", R)};
constexpr data_option clmin_options[] = {
    opt_text("-d", R), opt_text("-c", R), opt_text("-dout", R), opt_text("-ext"), opt_text("-md")};
constexpr data_option clsum_options[] = {
    opt_text("-d", R), opt_text("-c", R), opt_text("-dout", R), opt_text("-ext"), opt_text("-md"),
    opt_text("-sw")};
constexpr data_option cladev_options[] = {
    opt_text("-d", R), opt_text("-c", R), opt_text("-dout", R), opt_text("-ext1", R),
    opt_text("-ext2", R), opt_text("-md")};
constexpr data_option clhits_options[] = {
    opt_text("-c", R), opt_text("-fout", R), opt_text("-dout")};
constexpr data_option clhisto_options[] = {
    opt_text("-c", R), opt_text("-f", R), opt_text("-dout", R), opt_int("-max", 2)};
constexpr data_option clquar_options[] = {
    opt_text("-d", R), opt_text("-c", R), opt_text("-dout", R), opt_float("-v", 50.0f),
    opt_text("-ext"), opt_text("-md"), opt_text("-sw")};
constexpr data_option cldist_options[] = {
    opt_text("-d", R), opt_text("-c", R), opt_text("-dout", R), opt_text("-dmax"),
    opt_text("-fmin"), opt_flag("-gavg", 0, 1), opt_flag("-local", 1)};
constexpr data_option dist_options[] = {
    opt_text("-d1", R), opt_text("-d2"), opt_text("-cl1"), opt_text("-cl2"), opt_text("-dout", R),
    opt_text("-dmin"), opt_text("-davg"), opt_text("-dmax"), opt_text("-lev"), opt_flag("-ham", 1)};
constexpr data_option class_set_options[] = {
    opt_text("-clout", R), opt_text("-cl1", R), opt_text("-cl2", R)};
constexpr data_option cldata_set_options[] = {
    opt_text("-cout", R), opt_text("-c1", R), opt_text("-c2", R)};
constexpr data_option cldind_options[] = {
    opt_text("-c", R), opt_text("-d", R), opt_text("-fout", R)};
constexpr data_option fldmin_options[] = {
    opt_text("-d", R), opt_text("-dout"), opt_text("-fout", R), opt_text("-md")};
constexpr data_option fldsum_options[] = {
    opt_text("-d", R), opt_text("-dout"), opt_text("-fout", R), opt_text("-md"), opt_text("-sw")};
constexpr data_option fldquar_options[] = {
    opt_text("-d", R), opt_text("-fout", R), opt_float("-v", 50.0f), opt_text("-md"),
    opt_text("-sw")};
constexpr data_option cmpquar_options[] = {
    opt_text("-d1", R), opt_text("-d2", R), opt_text("-dout", R)};
constexpr data_option fldhisto_options[] = {
    opt_text("-dout", R), opt_text("-f", R), opt_int("-max", 1), opt_flag("-cum", 1),
    opt_flag("-bounds", 1)};
constexpr data_option equ_options[] = {
    opt_text("-d", R), opt_text("-d2"), opt_text("-dout", R), opt_text("-md")};
constexpr data_option norm_options[] = {
    opt_text("-d", R), opt_text("-dout", R), opt_text("-md")};
constexpr data_option noise_options[] = {
    opt_text("-d", R), opt_text("-dout", R), opt_float("-p", -1.0f)};
constexpr data_option grpms_options[] = {
    opt_text("-d", R), opt_text("-dout", R), opt_text("-dmax"), opt_float("-maxdist", -1.0f),
    opt_float("-npow", 1.0f), opt_flag("-logsig", 1), opt_flag("-scale", 1),
    opt_flag_into("-scale1", 2, "-scale"), opt_flag_into("-limit1", 3, "-scale"),
    opt_flag("-null", 1)};
constexpr data_option loccode_options[] = {
    opt_text("-f", R), opt_text("-fout", R), opt_int("-l", 0)};
constexpr data_option lcode2bin_options[] = {
    opt_text("-f", R), opt_text("-dout", R), opt_int("-bits", 0), opt_int("-grps", 0),
    opt_float("-wght", 0.0f)};
constexpr data_option sums2prob_options[] = {opt_text("-d", R), opt_text("-dout", R)};
constexpr data_option clcomb_options[] = {
    opt_text("-d", R), opt_text("-c1", R), opt_text("-c2", R), opt_text("-cout"), opt_text("-dout"),
    opt_text("-lout"), opt_flag("-bin", 1)};
constexpr data_option ijoin_options[] = {
    opt_text("-d1"), opt_text("-d2"), opt_text("-k1", R), opt_text("-k2", R), opt_text("-dout", R)};
constexpr data_option join_options[] = {
    opt_text("-d1"), opt_text("-d2"), opt_text("-k1", R), opt_text("-k2", R), opt_text("-dout", R),
    opt_flag("-ordered", 1)};
constexpr data_option joinind_options[] = {
    opt_text("-k1", R), opt_text("-k2", R), opt_text("-cout", R), opt_flag("-full", 1),
    opt_flag("-first", 1)};
constexpr data_option uniq_options[] = {
    opt_text("-d", R), opt_text("-cout", R), opt_flag("-auto", 1), opt_flag("-nofld", 2)};
constexpr data_option selrec_options[] = {
    opt_text("-d", R), opt_text("-dout", R), opt_text("-expr", R), opt_flag("-v", 1)};
constexpr data_option serie_options[] = {
    opt_text("-d"), opt_int("-len", -1), opt_text("-fout", R), opt_int("-start", 0),
    opt_int("-step", 1)};
constexpr data_option gen_options[] = {
    opt_text("-dout", R), opt_int("-s", 10), opt_int("-dim", 1)};
constexpr data_option attchdat_options[] = {opt_text("-dout", R), opt_text("-d", R)};
constexpr data_option selcl_options[] = {
    opt_text("-clout", R), opt_text("-cout", R), opt_text("-expr", R), opt_flag("-v", 1)};
constexpr data_option evalrecs_options[] = {
    opt_text("-d", R), opt_text("-dout", R), opt_text("-mac", R)};
constexpr data_option addcld_options[] = {opt_text("-c", R)};
constexpr data_option addcl_options[] = {opt_text("-c", R), opt_text("-cl", R)};
constexpr data_option updcl_options[] = {
    opt_text("-cl", R), opt_int("-id", 0, R), opt_flag("-new", 1)};
constexpr data_option shftcld_options[] = {
    opt_text("-c", R), opt_text("-cout"), opt_int("-id", 0)};
constexpr data_option mergecld_options[] = {
    opt_text("-c1", R), opt_text("-c2", R), opt_text("-cout", R)};
constexpr data_option findcl_options[] = {
    opt_text("-c1", R), opt_text("-c2", R), opt_flag("-first", 1), opt_text("-cout", R)};
constexpr data_option cldata_pair_options[] = {opt_text("-c", R), opt_text("-cout", R)};
constexpr data_option cpcl_options[] = {
    opt_text("-cl", R), opt_text("-clout", R), opt_text("-cout", R)};
constexpr data_option selcld_options[] = {
    opt_text("-c", R), opt_text("-cout", R), opt_text("-expr", R), opt_flag("-v", 1),
    opt_flag("-empty", 1)};
constexpr data_option pickrec_options[] = {
    opt_text("-d", R), opt_text("-c", R), opt_text("-dout", R)};
constexpr data_option bin_options[] = {
    opt_text("-d", R), opt_text("-c", R), opt_text("-pre"), opt_text("-dout", R), opt_text("-md")};
constexpr data_option evalcld_options[] = {
    opt_text("-c", R), opt_text("-clout", R), opt_text("-mac", R)};
constexpr data_option bmucl_options[] = {
    opt_text("-d2", R), opt_text("-c1", R), opt_text("-d1", R), opt_text("-cout", R),
    opt_int("-min", 0)};
constexpr data_option gagrps_options[] = {
    opt_text("-cmac", R), opt_text("-emac", R), opt_text("-min", R), opt_text("-max", R),
    opt_int("-imax", 10), opt_int("-gmax", 5), opt_text("-cout", R)};
constexpr data_option time_options[] = {
    opt_text("-f", R), opt_text("-fout", R), opt_text("-sep")};
constexpr data_option selseq_options[] = {
    opt_text("-d", R), opt_text("-cout", R), opt_int("-len", -1, R), opt_int("-step1", 1),
    opt_int("-step2", 1)};
constexpr data_option concseq_options[] = {
    opt_text("-d", R), opt_text("-c"), opt_text("-dout", R), opt_int("-len", -1, R),
    opt_int("-step1", 1), opt_int("-step2", 1), opt_flag("-empty", 1)};
constexpr data_option equrec_options[] = {
    opt_text("-d", R), opt_text("-dout", R), opt_float("-min", 0.0f), opt_float("-max", 1.0f),
    opt_flag("-global", 1)};
constexpr data_option mixseq_options[] = {
    opt_text("-k1", R), opt_text("-d1", R), opt_text("-k2", R), opt_text("-d2", R),
    opt_text("-dout", R)};
constexpr data_option compact_options[] = {
    opt_text("-d", R), opt_text("-dout", R), opt_text("-fout")};
constexpr data_option fnoise_options[] = {
    opt_text("-d", R), opt_text("-f", R), opt_text("-dout", R), opt_text("-fout", R),
    opt_float("-step", 0.1f), opt_int("-max", 2)};
constexpr data_option msd_options[] = {
    opt_text("-d", R), opt_text("-ddist"), opt_text("-dout", R), opt_text("-cout"),
    opt_text("-md", need::optional, "-9999.0"), opt_int("-num", 1073741824), opt_flag("-ver", 1),
    opt_flag("-stat", 1)};
constexpr data_option msdbycen_options[] = {
    opt_text("-d", R), opt_text("-d2"), opt_text("-c"), opt_text("-dout", R),
    opt_text("-md", need::optional, "-9999.0"), opt_flag("-ver", 1)};
constexpr data_option grp2rt_options[] = {
    opt_text("-d1", R), opt_text("-d2", R), opt_text("-c1", R), opt_text("-c2", R),
    opt_float("-error", 0.5f), opt_float("-sig", -1.0f), opt_int("-imax", 1),
    opt_text("-rtout", R)};
constexpr data_option rt2text_options[] = {
    opt_text("-rt", R), opt_float("-sig", -1.0f), opt_text("-d"), opt_text("-o", R),
    opt_flag("-sort", 1)};

// ---- Checks after the required set (each answers 0 or -3) ------------------

int check_noise(const data_args &a)
{
    float p = a.real("-p");
    return p >= 0.0f && p <= 100.0f ? 0 : ERR_BAD_PARAMETERS;
}

int check_grpms(const data_args &a)
{
    return a.real("-npow") > 0.0f && a.real("-maxdist") != 0.0f ? 0 : ERR_BAD_PARAMETERS;
}

int check_loccode(const data_args &a)
{
    return a.integer("-l") > 0 ? 0 : ERR_BAD_PARAMETERS;
}

int check_lcode2bin(const data_args &a)
{
    return a.integer("-bits") > 0 ? 0 : ERR_BAD_PARAMETERS;
}

int check_clcomb(const data_args &a)
{
    return a.has("-dout") || a.has("-cout") ? 0 : ERR_BAD_PARAMETERS;
}

int check_serie(const data_args &a)
{
    return a.has("-d") || a.integer("-len") != -1 ? 0 : ERR_BAD_PARAMETERS;
}

// A sequence holds at least one record (-len -1 stands for an absent length).
int check_sequence_length(const data_args &a)
{
    return a.integer("-len") >= 1 ? 0 : ERR_BAD_PARAMETERS;
}

// ---- Rows --------------------------------------------------------------------

template <size_t N>
constexpr data_word row(const char *word, const data_option (&options)[N], data_handler handler,
                        int (*check)(const data_args &) = nullptr)
{
    return {word, options, static_cast<int>(N), 0, false, 0, check, handler};
}

// One of several words that share a handler; operation tells them apart.
template <size_t N>
constexpr data_word operation_row(const char *word, const data_option (&options)[N], int operation,
                                  data_handler handler)
{
    return {word, options, static_cast<int>(N), 0, false, operation, nullptr, handler};
}

// A word whose handler reads the token cursor itself.
constexpr data_word own_reading_row(const char *word, data_handler handler)
{
    return {word, nullptr, 0, 0, true, 0, nullptr, handler};
}

template <size_t N>
constexpr data_word positional_row(const char *word, int positional,
                                   const data_option (&options)[N], data_handler handler)
{
    return {word, options, static_cast<int>(N), positional, false, 0, nullptr, handler};
}

// The 79 words in test order.
constexpr data_word data_words[] = {
    row("sort", sort_options, run_sort),
    row("expr", expr_options, run_expr),
    own_reading_row("clstat", run_clstat),
    row("clname", clname_options, run_clname),
    row("clmin", clmin_options, run_clmin),
    row("clmax", clmin_options, run_clmax),
    row("clsum", clsum_options, run_clsum),
    row("clavg", clsum_options, run_clavg),
    row("clvar", clsum_options, run_clvar),
    row("cladev", cladev_options, run_cladev),
    row("clkey", clmin_options, run_clkey),
    row("clhits", clhits_options, run_clhits),
    row("clhisto", clhisto_options, run_clhisto),
    row("clquar", clquar_options, run_clquar),
    row("cldist", cldist_options, run_cldist),
    row("dist", dist_options, run_dist),
    operation_row("clinsec", class_set_options, 0, run_class_set),
    operation_row("clunion", class_set_options, 1, run_class_set),
    operation_row("cldiff", class_set_options, 2, run_class_set),
    operation_row("cldinsec", cldata_set_options, 0, run_cldata_set),
    operation_row("cldunion", cldata_set_options, 1, run_cldata_set),
    operation_row("clddiff", cldata_set_options, 2, run_cldata_set),
    row("cldind", cldind_options, run_cldind),
    own_reading_row("fldstat", run_fldstat),
    row("fldmin", fldmin_options, run_fldmin),
    row("fldmax", fldmin_options, run_fldmax),
    row("fldsum", fldsum_options, run_fldsum),
    row("fldavg", fldsum_options, run_fldavg),
    row("fldvar", fldsum_options, run_fldvar),
    row("flddev", fldsum_options, run_flddev),
    row("fldquar", fldquar_options, run_fldquar),
    row("cmpquar", cmpquar_options, run_cmpquar),
    row("fldhisto", fldhisto_options, run_fldhisto),
    own_reading_row("prepro", run_prepro),
    row("equ", equ_options, run_equ),
    row("norm", norm_options, run_norm),
    row("noise", noise_options, run_noise, check_noise),
    row("grpms", grpms_options, run_grpms, check_grpms),
    row("loccode", loccode_options, run_loccode, check_loccode),
    row("lcode2bin", lcode2bin_options, run_lcode2bin, check_lcode2bin),
    row("sums2prob", sums2prob_options, run_sums2prob),
    row("clcomb", clcomb_options, run_clcomb, check_clcomb),
    row("ijoin", ijoin_options, run_ijoin),
    row("join", join_options, run_join),
    row("joinind", joinind_options, run_joinind),
    row("uniq", uniq_options, run_uniq),
    row("selrec", selrec_options, run_selrec),
    row("serie", serie_options, run_serie, check_serie),
    positional_row("gen", 3, gen_options, run_gen),
    row("attchdat", attchdat_options, run_attchdat),
    row("selcl", selcl_options, run_selcl),
    row("evalrecs", evalrecs_options, run_evalrecs),
    row("addcld", addcld_options, run_addcld),
    row("addcl", addcl_options, run_addcl),
    row("updcl", updcl_options, run_updcl),
    row("shftcld", shftcld_options, run_shftcld),
    row("mergecld", mergecld_options, run_mergecld),
    row("findcl", findcl_options, run_findcl),
    row("uniqcl", cldata_pair_options, run_uniqcl),
    row("cpcld", cldata_pair_options, run_cpcld),
    row("cpcl", cpcl_options, run_cpcl),
    row("selcld", selcld_options, run_selcld),
    row("pickrec", pickrec_options, run_pickrec),
    row("bin", bin_options, run_bin),
    row("evalcld", evalcld_options, run_evalcld),
    row("bmucl", bmucl_options, run_bmucl),
    row("gagrps", gagrps_options, run_gagrps),
    row("time2sec", time_options, run_time2sec),
    row("sec2time", time_options, run_sec2time),
    row("selseq", selseq_options, run_selseq, check_sequence_length),
    row("concseq", concseq_options, run_concseq, check_sequence_length),
    row("equrec", equrec_options, run_equrec),
    row("mixseq", mixseq_options, run_mixseq),
    row("compact", compact_options, run_compact),
    row("fnoise", fnoise_options, run_fnoise),
    row("msd", msd_options, run_msd),
    row("msdbycen", msdbycen_options, run_msdbycen),
    row("grp2rt", grp2rt_options, run_grp2rt),
    row("rt2text", rt2text_options, run_rt2text),
};

constexpr int data_words_count = static_cast<int>(std::size(data_words));
static_assert(data_words_count == 79, "the module knows 79 words");

int option_index(const data_word &row, const char *name)
{
    for (int k = 0; k < row.option_count; k++) {
        if (strcmp(row.options[k].name, name) == 0)
            return k;
    }
    return -1;
}

// The slot of an option the handler asks for; a name the word does not have
// is a programming error in the handler.
int value_index(const data_args &args, const char *name)
{
    int k = args.row ? option_index(*args.row, name) : -1;
    assert(k >= 0 && "not an option of this word");
    return k;
}

void set_defaults(const data_word &row, data_args &args)
{
    for (int k = 0; k < row.option_count; k++) {
        const data_option &option = row.options[k];
        args.texts[k] = option.default_text;
        args.ints[k] = option.default_int;
        args.floats[k] = option.default_float;
        args.given[k] = false;
    }
}

// Reads the value token of option k at tokens[at]. 0 or -3.
int take_value(const data_option &option, int k, const char *value, data_args &args)
{
    switch (option.kind) {
    case OPTION_TEXT:
        args.texts[k] = value;
        break;
    case OPTION_INT:
        if (!option_number_text_ok(value, false))
            return ERR_BAD_PARAMETERS;
        args.ints[k] = text_to_int32(value);
        break;
    case OPTION_FLOAT:
        if (!option_number_text_ok(value, true))
            return ERR_BAD_PARAMETERS;
        args.floats[k] = static_cast<float>(text_to_double(value));
        break;
    case OPTION_FLAG:
        break;
    }
    args.given[k] = true;
    return 0;
}

}  // namespace

// ---- data_args -----------------------------------------------------------------

const char *data_args::text(const char *option) const
{
    int k = value_index(*this, option);
    return k >= 0 ? texts[k] : nullptr;
}

int32_t data_args::integer(const char *option) const
{
    int k = value_index(*this, option);
    return k >= 0 ? ints[k] : 0;
}

float data_args::real(const char *option) const
{
    int k = value_index(*this, option);
    return k >= 0 ? floats[k] : 0.0f;
}

bool data_args::has(const char *option) const
{
    int k = value_index(*this, option);
    return k >= 0 && given[k];
}

const char *data_args::positional(int k) const
{
    return k >= 0 && k < data_max_positional ? positional_texts[k] : nullptr;
}

// ---- The table -------------------------------------------------------------------

const data_word *find_data_word(const char *word)
{
    if (!word)
        return nullptr;
    for (const data_word &row : data_words) {
        if (strcmp(row.word, word) == 0)
            return &row;
    }
    return nullptr;
}

const data_word *data_word_table()
{
    return data_words;
}

int data_word_count()
{
    return data_words_count;
}

int parse_data_args(const data_word &row, const char *const *tokens, int count, data_args &args)
{
    args = data_args();
    args.row = &row;
    if (row.option_count > data_max_options || row.positional_count > data_max_positional)
        return ERR_BAD_PARAMETERS;
    set_defaults(row, args);

    int at = 0;
    for (int p = 0; p < row.positional_count; p++) {
        if (at >= count)
            return ERR_BAD_PARAMETERS;
        args.positional_texts[p] = tokens[at++];
    }

    while (at < count) {
        int k = option_index(row, tokens[at]);
        if (k < 0)
            return ERR_BAD_PARAMETERS;  // no option of this word, or a stray value
        const data_option &option = row.options[k];
        at++;
        if (option.kind == OPTION_FLAG) {
            int slot = option.shared_with ? option_index(row, option.shared_with) : k;
            if (slot < 0)
                slot = k;
            args.ints[slot] = option.flag_value;
            args.given[k] = true;
            continue;
        }
        if (at >= count) {
            // A text option without its value is absent; a number needs one.
            if (option.kind != OPTION_TEXT)
                return ERR_BAD_PARAMETERS;
            args.texts[k] = nullptr;
            args.given[k] = false;
            break;
        }
        int code = take_value(option, k, tokens[at], args);
        if (code != 0)
            return code;
        at++;
    }

    for (int k = 0; k < row.option_count; k++) {
        if (row.options[k].presence == need::required && !args.given[k])
            return ERR_BAD_PARAMETERS;
    }
    if (row.check && row.check(args) != 0)
        return ERR_BAD_PARAMETERS;
    return 0;
}

int rest_of_line(std::vector<const char *> &tokens)
{
    try {
        for (const char *t = next_token(); t; t = next_token())
            tokens.push_back(t);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return 0;
}

int read_data_args(const data_word &row, data_args &args)
{
    std::vector<const char *> tokens;
    int code = rest_of_line(tokens);
    if (code != 0)
        return code;
    return parse_data_args(row, tokens.data(), static_cast<int>(tokens.size()), args);
}

int data_commands(const module_call &call)
{
    root_handle root = call.root;
    const char *word = call.word;
    const data_word *row = find_data_word(word);
    if (!row)
        return ERR_UNKNOWN_COMMAND;
    data_args args;
    args.row = row;
    if (!row->reads_own_options) {
        int code = read_data_args(*row, args);
        if (code != 0)
            return code;
    }
    return row->handler(root, args);
}

}  // namespace ril
