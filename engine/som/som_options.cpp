// Options of the training words: defaults, the option table and the usage
// text.
#include <cstring>
#include <string>

#include "kernel/numbers.h"
#include "kernel/ret_buffer.h"
#include "kernel/tokens.h"
#include "som/som_options.h"
#include "som/som_training.h"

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

// What must follow an option's token. For none, the parser reads no value; the other kinds take
// the next token, and check_value tests it by kind. A skipped_name is taken without a test, so
// that its value is not mistaken for the next option.
enum class value_kind { none, integer, decimal, name, skipped_name };

// Where the table's functions write. The references point into the caller's own state, options and
// map name, so an option takes effect at once, and an error later in the line does not undo the
// earlier ones. Mode and help are held here until the parser has applied the option.
struct parse_target {
    som_training_state &state;
    som_options &options;
    std::string &map_name;
    int mode;
    bool help;
};

// One option: its token, its value and what it sets. Tested in table order.
struct option_word {
    const char *word;
    value_kind kind;
    // Null for a word that is accepted but sets nothing here. For value_kind::none the value
    // passed is null, so such a function must not read it.
    void (*apply)(parse_target &t, const char *value);
};

// Both conversions rely on check_value having accepted the text first; they report no error
// themselves.
int32_t int_of(const char *value) { return read_long(value); }
float float_of(const char *value) { return static_cast<float>(read_double(value)); }

// Matching is exact and case counts: "-l" sets the layers while "-L" turns the lookup off, and
// "-d", "-f" and "-h" likewise differ from their capitals. Each entry's kind must fit what its
// function does with the value, since the kind alone decides whether a token is consumed.
const option_word option_table[] = {
    {"build", value_kind::none, [](parse_target &t, const char *) { t.mode = SOM_MODE_BUILD; }},
    {"train", value_kind::none, [](parse_target &t, const char *) { t.mode = SOM_MODE_TRAIN; }},
    {"all", value_kind::none, [](parse_target &t, const char *) { t.mode = SOM_MODE_ALL; }},
    {"-l", value_kind::integer, [](parse_target &t, const char *v) { t.state.layers = int_of(v); }},
    {"-t", value_kind::integer, [](parse_target &t, const char *v) { t.state.topology = int_of(v); }},
    {"-D", value_kind::integer, [](parse_target &t, const char *v) { t.state.dim = int_of(v); }},
    {"-wght", value_kind::decimal, [](parse_target &t, const char *v) { t.state.weighting = float_of(v); }},
    {"-c", value_kind::decimal, [](parse_target &t, const char *v) { t.state.stop_criterion = float_of(v); }},
    {"-s1", value_kind::decimal, [](parse_target &t, const char *v) { t.options.s1 = float_of(v); }},
    {"-s2", value_kind::decimal, [](parse_target &t, const char *v) { t.options.s2 = float_of(v); }},
    {"-s3", value_kind::decimal, [](parse_target &t, const char *v) { t.options.s3 = float_of(v); }},
    {"-cut", value_kind::decimal, [](parse_target &t, const char *v) { t.options.cut = float_of(v); }},
    {"-smooth", value_kind::decimal, [](parse_target &t, const char *v) { t.options.smooth = float_of(v); }},
    {"-varq", value_kind::integer, [](parse_target &t, const char *v) { t.options.varq = int_of(v); }},
    {"-m", value_kind::integer, [](parse_target &t, const char *v) { t.state.max_epochs = int_of(v); }},
    {"-f", value_kind::integer, [](parse_target &t, const char *v) { t.state.correction_layers = int_of(v); }},
    {"-L", value_kind::none, [](parse_target &t, const char *) { t.state.use_lookup = 0; }},
    {"-F", value_kind::none, [](parse_target &t, const char *) { t.state.full_search = 1; }},
    {"-r", value_kind::integer, [](parse_target &t, const char *v) { t.state.rule = int_of(v); }},
    {"-stop", value_kind::integer,
     [](parse_target &t, const char *v) {
         // Giving the option is what turns stepwise on, whatever the number: "-stop 2" leaves
         // stop_layer 2 and stepwise 1, and "-stop -1" keeps the default layer but still sets
         // stepwise.
         t.options.stop_layer = int_of(v);
         t.options.stepwise = 1;
     }},
    {"-oimp", value_kind::none, [](parse_target &t, const char *) { t.options.use_oimp = 1; }},
    {"-wV", value_kind::none, [](parse_target &t, const char *) { t.options.do_vout = 1; }},
    {"-wI", value_kind::none, [](parse_target &t, const char *) { t.options.do_impute = 1; }},
    {"-wE", value_kind::none, [](parse_target &t, const char *) { t.options.do_edit = 1; }},
    {"-tc", value_kind::none, [](parse_target &t, const char *) { t.options.record_curves = 1; }},
    {"-H", value_kind::none, [](parse_target &t, const char *) { t.options.robust_h = 1; }},
    {"-lim", value_kind::integer, [](parse_target &t, const char *v) { t.options.lim = int_of(v); }},
    {"-clonly", value_kind::none,
     [](parse_target &t, const char *) {
         // No option sets classify back to 1, so "-clonly" and "-class" give the same result in
         // either order.
         t.options.classify = 0;
         t.options.node_ids = 1;
     }},
    {"-class", value_kind::none, [](parse_target &t, const char *) { t.options.node_ids = 1; }},
    {"-cliout", value_kind::name,
     [](parse_target &t, const char *v) {
         // The name is copied into a string member, so the options record does not depend on the
         // token's storage after parsing.
         t.options.cliout_name = v;
         t.options.want_cliout = 1;
     }},
    {"-edata", value_kind::name,
     [](parse_target &t, const char *v) {
         t.options.edata_name = v;
         t.options.edata_given = 1;
     }},
    {"-staout", value_kind::name, [](parse_target &t, const char *v) { t.options.stat_name = v; }},
    {"-d", value_kind::name, [](parse_target &t, const char *v) { t.state.data_name = v; }},
    {"-fstat", value_kind::name,
     [](parse_target &t, const char *v) {
         t.options.fstat_name = v;
         t.options.fstat_given = 1;
     }},
    {"-icout", value_kind::name,
     [](parse_target &t, const char *v) {
         // Naming the output also switches on do_impute, which "-wI" sets alone, without impute or
         // a name.
         t.options.icout_name = v;
         t.options.impute = 1;
         t.options.do_impute = 1;
     }},
    {"-edout", value_kind::name,
     [](parse_target &t, const char *v) {
         // One name sets three flags, so "-edout" needs no "-wE" beside it; "-wE" by itself sets
         // only do_edit.
         t.options.edout_name = v;
         t.options.edit = 1;
         t.options.want_edout = 1;
         t.options.do_edit = 1;
     }},
    {"-eiout", value_kind::name,
     [](parse_target &t, const char *v) {
         t.options.eiout_name = v;
         t.options.edit = 1;
         t.options.want_eiout = 1;
     }},
    {"-eref", value_kind::name,
     [](parse_target &t, const char *v) {
         t.options.eref_name = v;
         t.options.want_eref = 1;
     }},
    {"-vout", value_kind::name,
     [](parse_target &t, const char *v) {
         t.options.vout_name = v;
         t.options.want_vout = 1;
         t.options.do_vout = 1;
     }},
    {"-sw", value_kind::name,
     [](parse_target &t, const char *v) {
         t.options.sw_name = v;
         t.options.use_sw = 1;
     }},
    {"-md", value_kind::decimal,
     [](parse_target &t, const char *v) {
         // The code and the switch go together: md_code has a default, but missing_mode stays 0
         // until "-md" or "-ed" is given.
         t.options.md_code = float_of(v);
         t.options.missing_mode = 1;
         t.options.md_given = 1;
     }},
    {"-ed", value_kind::decimal,
     [](parse_target &t, const char *v) {
         // Sets the second code and leaves md_code alone. With "-ed -5" and no "-md", ed_code is
         // -5, md_code keeps its default of -999, and both mode flags are 1.
         t.options.ed_code = float_of(v);
         t.options.missing_mode = 1;
         t.options.second_code_mode = 1;
         t.options.md_given = 1;
     }},
    // Read by the classification pass of "somtr".
    {"-cout", value_kind::skipped_name, nullptr},
    {"-w", value_kind::skipped_name, nullptr},
    {"-top", value_kind::none, nullptr},
    {"-sout", value_kind::name, [](parse_target &t, const char *v) { t.map_name = v; }},
    {"-h", value_kind::none, [](parse_target &t, const char *) { t.help = true; }},
};

// Linear search in which the first equal word wins. The pointer refers to the static table, so the
// caller has nothing to free; null means the token is no option.
const option_word *find_option(const char *token)
{
    for (const option_word &option : option_table)
        if (std::strcmp(option.word, token) == 0)
            return &option;
    return nullptr;
}

// 0, or the code for a value that breaks the value rules.
int check_value(value_kind kind, const char *value)
{
    // A malformed number and an overlong name get different codes. A name of exactly
    // som_max_name_length characters still passes. Kinds without a rule fall to the default and
    // are accepted.
    switch (kind) {
    case value_kind::integer:
        return is_integer_text(value) ? 0 : ERR_BAD_PARAMETERS;
    case value_kind::decimal:
        return is_real_text(value) ? 0 : ERR_BAD_PARAMETERS;
    case value_kind::name:
        return std::strlen(value) > static_cast<size_t>(som_max_name_length) ? ERR_SOM_PARSER : 0;
    default:
        return 0;
    }
}

}  // namespace

// Has to run before parse_somtr_options, which writes only what the line names; run afterwards, it
// would overwrite the options just read.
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
    // A state may have no options record. It then gets the map defaults above and nothing more.
    if (!state->options)
        return;
    som_options &o = *state->options;
    o.impute = 0;
    o.missing_mode = 0;
    o.second_code_mode = 0;
    o.edit = 0;
    o.candidates = 4;
    // Both codes get a value although missing_mode is 0, so a mode switched on by just one of the
    // two options still finds a number in the other.
    o.md_code = -999.0f;
    o.ed_code = -9999.0f;
    // The output names themselves are not cleared here. On a record used before, these flags and
    // not the strings tell whether a name was given.
    o.want_vout = o.want_edout = o.want_eiout = o.want_eref = 0;
    o.use_oimp = 0;
    o.do_vout = o.do_impute = o.do_edit = 0;
    o.classify = 1;
    o.node_ids = 0;
    o.want_cliout = 0;
    o.record_curves = 0;
    o.stepwise = 0;
    o.stepwise_pending = 0;
    // Stays -1 until "-stop" replaces it, which also raises stepwise.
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

// Reads tokens up to the end of the line or "-h". The state must have its options record, which is
// dereferenced without a test. An empty line is no error: it answers 0 with SOM_MODE_ALL and
// leaves the defaults. A repeated option overwrites its earlier value, and the last of build,
// train and all decides the mode.
int parse_somtr_options(som_training_state *state, std::string &map_name, int *mode,
                        ret_buffer **reply)
{
    parse_target target{*state, *state->options, map_name, SOM_MODE_ALL, false};
    *mode = SOM_MODE_ALL;
    for (const char *token = next_token(); token; token = next_token()) {
        const option_word *option = find_option(token);
        if (!option)
            return ERR_SOM_PARSER;
        const char *value = nullptr;
        if (option->kind != value_kind::none) {
            // The next token is the value even if it looks like an option: in "-d -m 5" the data
            // name becomes "-m", and "5" is then refused as an unknown word.
            value = next_token();
            if (!value)
                return ERR_BAD_PARAMETERS;
            int code = check_value(option->kind, value);
            if (code != 0)
                return code;
        }
        if (option->apply)
            option->apply(target, value);
        *mode = target.mode;
        // Help ends the reading: later tokens are neither checked nor applied, while options
        // before "-h" have already been stored. Without a reply buffer the answer is 0 and only
        // the mode reports the request.
        if (target.help) {
            *mode = SOM_MODE_HELP;
            return reply ? ret_buffer_put_strings(reply, usage_lines, usage_line_count) : 0;
        }
    }
    return 0;
}

}  // namespace ril
