// The missing-data and edit-rule command module: the word table, the reading
// of options and the adapters from option texts to the handlers.
#include <string.h>

#include <iterator>
#include <new>
#include <vector>

#include "survey/missing_data_module.h"
#include "kernel/interpreter/tokens.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"

namespace ril {
namespace {

constexpr bool R = true;   // required
constexpr bool O = false;  // optional

constexpr md_option opt(const char *name, bool required) { return {name, required, nullptr}; }

// ---- Options of each word, in the order they are tested ------------------

constexpr md_option bmim_options[] = {opt("-d", R), opt("-dout", R), opt("-md", O)};
constexpr md_option fmd_options[] = {opt("-d", R), opt("-d2", R), opt("-dout", R), opt("-md", O)};
constexpr md_option mfbs_options[] = {opt("-d", R), opt("-dout", R), opt("-md", O),
                                      opt("-scalar", O)};
constexpr md_option aftf_options[] = {opt("-d", R), opt("-d2", R), opt("-dout", R)};
constexpr md_option profile_options[] = {opt("-d", R), opt("-s", O), opt("-id", R), opt("-o", R)};
constexpr md_option getfieldtype_options[] = {opt("-d", R), opt("-i", R), opt("-o", R)};
constexpr md_option editrules_options[] = {
    opt("-d", R),    opt("-erd", R),  opt("-dout", R),  opt("-md", R),
    opt("-edit", R), opt("-fout", O), opt("-fout2", O), opt("-dataout", O)};
constexpr md_option bmpcl_options[] = {opt("-d", R), opt("-d2", R), opt("-cout", R),
                                       opt("-md", O)};
constexpr md_option debin_options[] = {opt("-d", R), opt("-d2", R), opt("-f", R), opt("-prc", R)};
constexpr md_option clamp_options[] = {opt("-d", R), opt("-fmin", R), opt("-fmax", R)};
constexpr md_option datadist_options[] = {opt("-d", R), opt("-d2", R), opt("-fout", R)};
constexpr md_option mdatadist_options[] = {opt("-d", R), opt("-d2", R), opt("-d3", R),
                                           opt("-fout", R), opt("-md", R)};
constexpr md_option cuttoint_options[] = {opt("-d", R), opt("-i", R)};
constexpr md_option mvalcnt_options[] = {opt("-f", R), opt("-fout", R), opt("-md", R)};
constexpr md_option hashbin_options[] = {
    opt("-tablesize", O), opt("-d", R),      opt("-dout", O), opt("-fout", O),     opt("-md", O),
    opt("-remove", O),    opt("-A", O),      opt("-h", O),    opt("-threshold", O)};
constexpr md_option accl_options[] = {opt("-d", R),    opt("-d2", R), opt("-c", R),
                                      opt("-cout", R), opt("-md", R), opt("-minhits", R)};
constexpr md_option cmp_options[] = {opt("-d", R), opt("-d2", R), opt("-md", R)};
constexpr md_option attchcldat_options[] = {opt("-c1", R), opt("-c2", R), opt("-cout", R),
                                            opt("-offset", O)};
constexpr md_option pickhl_options[] = {opt("-d", O),    opt("-dout", O), opt("-c", R),
                                        opt("-clvis", R), opt("-cout", R), opt("-l", R)};
constexpr md_option ksdist_options[] = {opt("-f1", R), opt("-f2", R), opt("-w1", O), opt("-w2", O),
                                        opt("-fout", R)};
constexpr md_option linreg_options[] = {opt("-operand", R), opt("-fin", R),        opt("-fout", R),
                                        opt("-d", R),       opt("-iterations", O), opt("-epsilon", O)};
constexpr md_option calcsumfunc_options[] = {opt("-f", R), opt("-fout", R), opt("-n", O)};
constexpr md_option build_svcld_options[] = {opt("-d", R), opt("-md", R), opt("-cout", R),
                                             opt("-clout", R)};
constexpr md_option rowstat_options[] = {opt("-d", R), opt("-fout", R), opt("-statfunc", R)};
constexpr md_option sord_options[] = {opt("-d", R), opt("-md", O), opt("-v", R)};
constexpr md_option calcsr_options[] = {opt("-f", R), opt("-fout", R)};
constexpr md_option grad1d_options[] = {opt("-fx", R), opt("-fy", R), opt("-fout", R)};
constexpr md_option times_options[] = {opt("-dout", R)};
constexpr md_option gennorm_options[] = {opt("-f", O), opt("-lmat", O), opt("-dout", R),
                                         opt("-s", O)};
constexpr md_option chol_options[] = {opt("-imat", R), opt("-omat", R)};
constexpr md_option imputenorm_options[] = {
    opt("-d", R),   opt("-covmat", R), opt("-f", R), opt("-md", R), opt("-dout", R),
    opt("-stochastic", O), {"-STOCHASTIC", O, "-stochastic"}};

// pickhl needs -d to write -dout.
int check_pickhl(const md_args &a) { return a.has("-dout") && !a.has("-d") ? ERR_BAD_PARAMETERS : 0; }

// ---- Adapters: option texts to handlers --------------------------------

int run_bmim(root_handle r, const md_args &a) { return cmd_bmim(r, a.text("-d"), a.text("-dout"), a.text("-md")); }
int run_fmd(root_handle r, const md_args &a) { return cmd_fmd(r, a.text("-d"), a.text("-d2"), a.text("-dout"), a.text("-md")); }
int run_mfbs(root_handle r, const md_args &a) { return cmd_mfbs(r, a.text("-d"), a.text("-dout"), a.text("-md"), a.scalar); }
int run_aftf(root_handle r, const md_args &a) { return cmd_aftf(r, a.text("-d"), a.text("-d2"), a.text("-dout")); }
int run_getprofilestring(root_handle r, const md_args &a) { return cmd_getprofilestring(r, a.text("-d"), a.text("-s"), a.text("-id"), a.text("-o")); }
int run_getprofileint(root_handle r, const md_args &a) { return cmd_getprofileint(r, a.text("-d"), a.text("-s"), a.text("-id"), a.text("-o")); }
int run_getprofilefloat(root_handle r, const md_args &a) { return cmd_getprofilefloat(r, a.text("-d"), a.text("-s"), a.text("-id"), a.text("-o")); }
int run_getfieldtype(root_handle r, const md_args &a) { return cmd_getfieldtype(r, a.text("-d"), a.text("-i"), a.text("-o")); }
int run_editrules(root_handle r, const md_args &a) { return cmd_editrules(r, a.text("-d"), a.text("-erd"), a.text("-dout"), a.text("-md"), a.text("-edit"), a.text("-fout"), a.text("-fout2"), a.text("-dataout")); }
int run_bmpcl(root_handle r, const md_args &a) { return cmd_bmpcl(r, a.text("-d"), a.text("-d2"), a.text("-cout"), a.text("-md")); }
int run_debin(root_handle r, const md_args &a) { return cmd_debin(r, a.text("-d"), a.text("-f"), a.text("-d2"), a.random_draw); }
int run_clamp(root_handle r, const md_args &a) { return cmd_clamp(r, a.text("-d"), a.text("-fmin"), a.text("-fmax")); }
int run_datadist(root_handle r, const md_args &a) { return cmd_datadist(r, a.text("-d"), a.text("-d2"), a.text("-fout")); }
int run_mdatadist(root_handle r, const md_args &a) { return cmd_mdatadist(r, a.text("-d"), a.text("-d2"), a.text("-d3"), a.text("-md"), a.text("-fout")); }
int run_cuttoint(root_handle r, const md_args &a) { return cmd_cuttoint(r, a.text("-d"), a.text("-i")); }
int run_mvalcnt(root_handle r, const md_args &a) { return cmd_mvalcnt(r, a.text("-f"), a.text("-fout"), a.text("-md")); }
int run_hashbin(root_handle r, const md_args &a) { return cmd_hashbin(r, a.text("-tablesize"), a.text("-d"), a.text("-dout"), a.text("-fout"), a.text("-md"), a.text("-remove"), a.text("-A"), a.text("-h"), a.text("-threshold")); }
int run_accl(root_handle r, const md_args &a) { return cmd_accl(r, a.text("-d"), a.text("-d2"), a.text("-c"), a.text("-cout"), a.text("-minhits"), a.text("-md")); }
int run_cmp(root_handle r, const md_args &a) { return cmd_cmp(r, a.text("-d"), a.text("-d2"), a.text("-md")); }
int run_attchcldat(root_handle r, const md_args &a) { return cmd_attchcldat(r, a.text("-c1"), a.text("-c2"), a.text("-cout"), a.text("-offset")); }
int run_pickhl(root_handle r, const md_args &a) { return cmd_pickhl(r, a.text("-d"), a.text("-dout"), a.text("-c"), a.text("-clvis"), a.text("-cout"), a.text("-l")); }
int run_ksdist(root_handle r, const md_args &a) { return cmd_ksdist(r, a.text("-f1"), a.text("-f2"), a.text("-w1"), a.text("-w2"), a.text("-fout")); }
int run_linreg(root_handle r, const md_args &a) { return cmd_linreg(r, a.text("-operand"), a.text("-fin"), a.text("-fout"), a.text("-d"), a.text("-iterations"), a.text("-epsilon")); }
int run_calcsumfunc(root_handle r, const md_args &a) { return cmd_calcsumfunc(r, a.text("-f"), a.text("-fout"), a.text("-n")); }
int run_build_svcld(root_handle r, const md_args &a) { return cmd_build_svcld(r, a.text("-d"), a.text("-cout"), a.text("-clout"), a.text("-md")); }
int run_rowstat(root_handle r, const md_args &a) { return cmd_rowstat(r, a.text("-d"), a.text("-fout"), a.text("-statfunc")); }
int run_sord(root_handle r, const md_args &a) { return cmd_sord(r, a.text("-d"), a.text("-md"), a.text("-v")); }
int run_calcsr(root_handle r, const md_args &a) { return cmd_calcsr(r, a.text("-f"), a.text("-fout")); }
int run_grad1d(root_handle r, const md_args &a) { return cmd_grad1d(r, a.text("-fx"), a.text("-fy"), a.text("-fout")); }
int run_times(root_handle r, const md_args &a) { return cmd_times(r, a.text("-dout")); }
int run_gennorm(root_handle r, const md_args &a) { return cmd_gennorm(r, a.text("-dout"), a.text("-f"), a.text("-lmat"), a.text("-s")); }
int run_chol(root_handle r, const md_args &a) { return cmd_chol(r, a.text("-imat"), a.text("-omat")); }
int run_imputenorm(root_handle r, const md_args &a) { return cmd_imputenorm(r, a.text("-d"), a.text("-f"), a.text("-covmat"), a.text("-md"), a.text("-dout"), a.text("-stochastic")); }

template <size_t N>
constexpr md_word word(const char *name, const md_option (&options)[N], md_handler handler,
                       int (*check)(const md_args &) = nullptr)
{
    return {name, options, static_cast<int>(N), check, handler};
}

// The words in the order the module compares them.
constexpr md_word md_words[] = {
    word("bmim", bmim_options, run_bmim),
    word("fmd", fmd_options, run_fmd),
    word("mfbs", mfbs_options, run_mfbs),
    word("aftf", aftf_options, run_aftf),
    word("getprofilestring", profile_options, run_getprofilestring),
    word("getprofileint", profile_options, run_getprofileint),
    word("getprofilefloat", profile_options, run_getprofilefloat),
    word("getfieldtype", getfieldtype_options, run_getfieldtype),
    word("editrules", editrules_options, run_editrules),
    word("bmpcl", bmpcl_options, run_bmpcl),
    word("debin", debin_options, run_debin),
    word("clamp", clamp_options, run_clamp),
    word("datadist", datadist_options, run_datadist),
    word("mdatadist", mdatadist_options, run_mdatadist),
    word("cuttoint", cuttoint_options, run_cuttoint),
    word("mvalcnt", mvalcnt_options, run_mvalcnt),
    word("hashbin", hashbin_options, run_hashbin),
    word("accl", accl_options, run_accl),
    word("cmp", cmp_options, run_cmp),
    word("attchcldat", attchcldat_options, run_attchcldat),
    word("pickhl", pickhl_options, run_pickhl, check_pickhl),
    word("ksdist", ksdist_options, run_ksdist),
    word("linreg", linreg_options, run_linreg),
    word("calcsumfunc", calcsumfunc_options, run_calcsumfunc),
    word("build_svcld", build_svcld_options, run_build_svcld),
    word("rowstat", rowstat_options, run_rowstat),
    word("sord", sord_options, run_sord),
    word("calcsr", calcsr_options, run_calcsr),
    word("grad1d", grad1d_options, run_grad1d),
    word("times", times_options, run_times),
    word("gennorm", gennorm_options, run_gennorm),
    word("chol", chol_options, run_chol),
    word("imputenorm", imputenorm_options, run_imputenorm),
};

static_assert(std::size(md_words) == 33, "the module owns 33 words");

// The slot that holds an option's value: a second name shares its first's slot.
int option_slot(const md_word &row, const char *name)
{
    for (int k = 0; k < row.option_count; k++) {
        if (strcmp(row.options[k].name, name) != 0)
            continue;
        const char *first = row.options[k].same_as;
        return first ? option_slot(row, first) : k;
    }
    return -1;
}

// -scalar: digits and "." after an optional "-" that a digit follows.
bool scalar_text_ok(const char *text)
{
    return text && is_real_text(text);
}

}  // namespace

const char *md_args::text(const char *option) const
{
    int k = row ? option_slot(*row, option) : -1;
    return k >= 0 && present[k] ? values[k].c_str() : nullptr;
}

const md_word *md_word_table() { return md_words; }
int md_word_count() { return static_cast<int>(std::size(md_words)); }

const md_word *find_md_word(const char *word)
{
    if (!word)
        return nullptr;
    for (const md_word &row : md_words)
        if (strcmp(row.word, word) == 0)
            return &row;
    return nullptr;
}

int parse_md_args(const md_word &row, const char *const *tokens, int count, md_args &args)
{
    args = md_args();
    args.row = &row;
    bool scalar_given = false;
    for (int t = 0; t < count; t++) {
        int k = option_slot(row, tokens[t]);
        if (k < 0)
            return ERR_BAD_PARAMETERS;
        if (strcmp(row.options[k].name, "-scalar") == 0)
            scalar_given = true;
        const char *value = t + 1 < count ? tokens[++t] : nullptr;
        args.present[k] = value != nullptr;
        args.values[k] = value ? value : "";
    }
    for (int k = 0; k < row.option_count; k++) {
        if (row.options[k].required && !args.present[option_slot(row, row.options[k].name)])
            return ERR_BAD_PARAMETERS;
    }
    if (scalar_given) {
        const char *text = args.text("-scalar");
        if (!scalar_text_ok(text))
            return ERR_BAD_PARAMETERS;
        args.scalar = md_number(text);
    }
    if (option_slot(row, "-prc") >= 0)
        args.random_draw = md_integer(args.text("-prc")) == 1 ? 1 : 0;
    return row.check ? row.check(args) : 0;
}

int missing_data_commands(const module_call &call)
{
    root_handle root = call.root;
    const char *word = call.word;
    const md_word *row = find_md_word(word);
    if (!row)
        return ERR_UNKNOWN_COMMAND;
    try {
        std::vector<const char *> tokens;
        for (const char *t = next_token(); t; t = next_token())
            tokens.push_back(t);
        md_args args;
        int code = parse_md_args(*row, tokens.data(), static_cast<int>(tokens.size()), args);
        if (code)
            return code;
        return row->handler(root, args);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
}

}  // namespace ril
