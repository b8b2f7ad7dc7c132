// Options of the training words: defaults, the option table and the usage
// text.
#include <string>

#include "kernel/interpreter/ret_buffer.h"
#include "som/training/option_words.h"
#include "som/training/som_options.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

// The usage text of "-h": fixed text, tabs and trailing blanks included. Its
// printed defaults are not all the ones in force (see set_som_defaults).
constexpr const char *usage_lines[] = {
    " USAGE: som [oper] [parameters]                     defaults ",
    " ----------------------------------------------------------- ",
    "   oper::=   build | train | all                    (all)    ",
    " ----------------------------------------------------------- ",
    "   parameters::=                                             ",
    "       -l int          \t% number of layers           (3)      ",
    "       -D int         \t% SOM dimension              (2)       ",
    "       -t int         \t% SOM type:   0 lattice      (def)     ",
    "                        \t%             1 ring                 ",
    "                        \t%             2 TS-VQ                ",
    "       -wght float    \t% neighbor weightning        (0.5)    ",
    "       -c float        \t% stop_criteria              (0.001)  ",
    "       -m string      \t% maxiter                    (20)     ",
    "       -L              \t% do not use lookup          (yes)    ",
    "       -F              \t% use full search            (no)     ",
    "       -f int          \t% lookup correction layers   (3)      ",
    "       -r int          \t% training rule: 0= VQ       (def)    ",
    "                        \t%                1= spread            ",
    "       -d string      \t% data name                  (NULL)   ",
    "       -sout string  \t% som  name                  (somres) ",
    "       -ic string     \t% missing data name                   ",
    "       -sw string    \t% sampling weights data name          ",
    "       -md float      \t% missing field identifier            ",
    "       -h              \t% this help                           ",
};
constexpr int usage_line_count = static_cast<int>(sizeof usage_lines / sizeof usage_lines[0]);

// Beside the options every training word reads (find_training_option).
struct parse_target : training_target {
    som_options &options;
};

const option_word<parse_target> option_table[] = {
    {"-s1", option_value::decimal, [](parse_target &t, const char *v) { t.options.s1 = option_float(v); }},
    {"-s2", option_value::decimal, [](parse_target &t, const char *v) { t.options.s2 = option_float(v); }},
    {"-s3", option_value::decimal, [](parse_target &t, const char *v) { t.options.s3 = option_float(v); }},
    {"-cut", option_value::decimal, [](parse_target &t, const char *v) { t.options.cut = option_float(v); }},
    {"-smooth", option_value::decimal, [](parse_target &t, const char *v) { t.options.smooth = option_float(v); }},
    {"-varq", option_value::integer, [](parse_target &t, const char *v) { t.options.varq = option_int(v); }},
    {"-L", option_value::none, [](parse_target &t, const char *) { t.state.use_lookup = 0; }},
    {"-F", option_value::none, [](parse_target &t, const char *) { t.state.full_search = 1; }},
    {"-stop", option_value::integer,
     [](parse_target &t, const char *v) {
         t.options.stop_layer = option_int(v);
         t.options.stepwise = 1;
     }},
    {"-oimp", option_value::none, [](parse_target &t, const char *) { t.options.use_oimp = 1; }},
    {"-wV", option_value::none, [](parse_target &t, const char *) { t.options.do_vout = 1; }},
    {"-wI", option_value::none, [](parse_target &t, const char *) { t.options.do_impute = 1; }},
    {"-wE", option_value::none, [](parse_target &t, const char *) { t.options.do_edit = 1; }},
    {"-tc", option_value::none, [](parse_target &t, const char *) { t.options.record_curves = 1; }},
    {"-H", option_value::none, [](parse_target &t, const char *) { t.options.robust_h = 1; }},
    {"-lim", option_value::integer, [](parse_target &t, const char *v) { t.options.lim = option_int(v); }},
    {"-clonly", option_value::none,
     [](parse_target &t, const char *) {
         t.options.classify = 0;
         t.options.node_ids = 1;
     }},
    {"-class", option_value::none, [](parse_target &t, const char *) { t.options.node_ids = 1; }},
    {"-cliout", option_value::name,
     [](parse_target &t, const char *v) {
         t.options.cliout_name = v;
         t.options.want_cliout = 1;
     }},
    {"-edata", option_value::name,
     [](parse_target &t, const char *v) {
         t.options.edata_name = v;
         t.options.edata_given = 1;
     }},
    {"-staout", option_value::name, [](parse_target &t, const char *v) { t.options.stat_name = v; }},
    {"-fstat", option_value::name,
     [](parse_target &t, const char *v) {
         t.options.fstat_name = v;
         t.options.fstat_given = 1;
     }},
    {"-icout", option_value::name,
     [](parse_target &t, const char *v) {
         t.options.icout_name = v;
         t.options.impute = 1;
         t.options.do_impute = 1;
     }},
    {"-edout", option_value::name,
     [](parse_target &t, const char *v) {
         t.options.edout_name = v;
         t.options.edit = 1;
         t.options.want_edout = 1;
         t.options.do_edit = 1;
     }},
    {"-eiout", option_value::name,
     [](parse_target &t, const char *v) {
         t.options.eiout_name = v;
         t.options.edit = 1;
         t.options.want_eiout = 1;
     }},
    {"-eref", option_value::name,
     [](parse_target &t, const char *v) {
         t.options.eref_name = v;
         t.options.want_eref = 1;
     }},
    {"-vout", option_value::name,
     [](parse_target &t, const char *v) {
         t.options.vout_name = v;
         t.options.want_vout = 1;
         t.options.do_vout = 1;
     }},
    {"-sw", option_value::name,
     [](parse_target &t, const char *v) {
         t.options.sw_name = v;
         t.options.use_sw = 1;
     }},
    {"-md", option_value::decimal,
     [](parse_target &t, const char *v) {
         t.options.md_code = option_float(v);
         t.options.missing_mode = 1;
         t.options.md_given = 1;
     }},
    {"-ed", option_value::decimal,
     [](parse_target &t, const char *v) {
         t.options.ed_code = option_float(v);
         t.options.missing_mode = 1;
         t.options.second_code_mode = 1;
         t.options.md_given = 1;
     }},
    // Read by the classification pass of "somtr".
    {"-cout", option_value::skipped_name, nullptr},
    {"-w", option_value::skipped_name, nullptr},
    {"-top", option_value::none, nullptr},
};

}  // namespace

void set_som_defaults(som_training_state *state)
{
    state->layers = 3;
    state->dim = 2;
    state->topology = SOM_LATTICE;
    state->use_lookup = 1;
    state->correction_layers = 3;
    state->rule = 0;
    state->max_epochs = 20;
    state->stop_criterion = 0.03f;  // the usage text prints 0.001
    state->weighting = 0.5f;
    state->full_search = 0;
    if (!state->options)
        return;
    som_options &o = *state->options;
    o.impute = 0;
    o.missing_mode = 0;
    o.second_code_mode = 0;
    o.edit = 0;
    o.candidates = 4;
    o.md_code = -999.0f;
    o.ed_code = -9999.0f;
    o.want_vout = o.want_edout = o.want_eiout = o.want_eref = 0;
    o.use_oimp = 0;
    o.do_vout = o.do_impute = o.do_edit = 0;
    o.classify = 1;
    o.node_ids = 0;
    o.want_cliout = 0;
    o.record_curves = 0;
    o.stepwise = 0;
    o.stepwise_pending = 0;
    o.stop_layer = -1;
    o.layers_done = 0;
    o.fstat_given = 0;
    o.cut = 0.5f;
    o.varq = 4;
    o.s1 = 4.0f;
    o.s2 = 3.0f;
    o.use_sw = 0;
    o.lim_active = 0;
    o.lim = -1;
    o.edata_given = 0;
    o.smooth = 0.1f;
    o.conv_threshold = 0.0001f;
    o.conv_max_iter = 4;
    o.s3 = 3.0f;
    o.robust_h = 0;
    o.md_given = 0;
}

int parse_somtr_options(som_training_state *state, std::string &map_name, int *mode,
                        ret_buffer **reply)
{
    parse_target target{{*state, map_name, SOM_MODE_ALL, false}, *state->options};
    const int code = read_option_words(option_table, target);
    *mode = target.help ? SOM_MODE_HELP : target.mode;
    if (code != 0 || !target.help)
        return code;
    return reply ? ret_buffer_put_strings(reply, usage_lines, usage_line_count) : 0;
}

}  // namespace ril
