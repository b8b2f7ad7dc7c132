// Options of the training words: defaults, the training state filled from
// a line's options, and the usage text.
#include <initializer_list>
#include <string>

#include "kernel/interpreter/ret_buffer.h"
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
// Derived from the array, so a line added to the text is counted without further change.
constexpr int usage_line_count = static_cast<int>(sizeof usage_lines / sizeof usage_lines[0]);

// Writes the field only when the option was given, so a default set earlier survives. The defaults
// must therefore be written before the options are read, not after.
void set_int(const command_args &a, const char *option, int32_t &field)
{
    if (a.has(option))
        field = a.integer(option);
}

void set_float(const command_args &a, const char *option, float &field)
{
    if (a.has(option))
        field = a.real(option);
}

// As for the numbers, an absent option leaves the name untouched.
void set_name(const command_args &a, const char *option, std::string &field)
{
    if (a.has(option))
        field = a.text(option);
}

// A flag or a name that switches settings on: each one given sets them to 1.
void switch_on(const command_args &a, const char *option, std::initializer_list<int32_t *> settings)
{
    // Nothing is set back to 0 here, so several options can share a setting and their order on the
    // line does not matter.
    if (a.has(option))
        for (int32_t *setting : settings)
            *setting = 1;
}

}  // namespace

// Overwrites the numbers and switches whatever they held, including progress such as layers_done,
// so it belongs before a training starts. The name strings of the options record are not touched.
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
    // A training state without an options record is valid and gets just the shared defaults above.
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
    // On by default, unlike the other switches of this record; "-clonly" turns it off.
    o.classify = 1;
    o.node_ids = 0;
    o.want_cliout = 0;
    o.record_curves = 0;
    o.stepwise = 0;
    o.stepwise_pending = 0;
    // Stays -1 unless "-stop" names a layer.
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
    // Threshold and limit of the passes that refine the external statistics of a layer; no option
    // in this file changes them.
    o.conv_threshold = 0.0001f;
    o.conv_max_iter = 4;
    o.s3 = 3.0f;
    o.robust_h = 0;
    o.md_given = 0;
}

// Help is tested before the mode, so "train -h" answers with help and not with a training.
int training_mode(const command_args &a)
{
    return a.has("-h") ? SOM_MODE_HELP : a.integer("build");
}

// Needs no options record, so it also serves a state that has none. The values are stored as
// given, without a range check. The map's name goes to the caller's string because it is not part
// of the training state.
void set_shared_training_options(const command_args &a, som_training_state &state, std::string &map_name)
{
    set_int(a, "-l", state.layers);
    set_int(a, "-t", state.topology);
    set_int(a, "-D", state.dim);
    set_float(a, "-wght", state.weighting);
    set_float(a, "-c", state.stop_criterion);
    set_int(a, "-m", state.max_epochs);
    set_int(a, "-f", state.correction_layers);
    set_int(a, "-r", state.rule);
    set_name(a, "-d", state.data_name);
    set_name(a, "-sout", map_name);
}

void set_som_training_options(const command_args &a, som_training_state &state, std::string &map_name)
{
    set_shared_training_options(a, state, map_name);
    // The options record must exist here: it is used without a test, unlike in set_som_defaults.
    som_options &o = *state.options;
    set_float(a, "-s1", o.s1);
    set_float(a, "-s2", o.s2);
    // Reach of the clipping of external values, in deviations: 3 keeps values within mean plus or
    // minus 3 deviations.
    set_float(a, "-s3", o.s3);
    set_float(a, "-cut", o.cut);
    // Weight of a lateral neighbour in the external statistics; 0 turns their smoothing off.
    set_float(a, "-smooth", o.smooth);
    set_int(a, "-varq", o.varq);
    // These two flags work in opposite directions: the lookup is on by default and is cleared, the
    // full search is off and is set.
    if (a.has("-L"))
        state.use_lookup = 0;
    if (a.has("-F"))
        state.full_search = 1;
    // One option fills two fields: "-stop 2" gives stop_layer 2 and stepwise 1. Setting just one
    // would leave the pair inconsistent with the defaults -1 and 0.
    set_int(a, "-stop", o.stop_layer);
    switch_on(a, "-stop", {&o.stepwise});
    switch_on(a, "-oimp", {&o.use_oimp});
    switch_on(a, "-wV", {&o.do_vout});
    switch_on(a, "-wI", {&o.do_impute});
    switch_on(a, "-wE", {&o.do_edit});
    switch_on(a, "-tc", {&o.record_curves});
    switch_on(a, "-H", {&o.robust_h});
    set_int(a, "-lim", o.lim);
    // "-clonly" clears classify and sets node_ids, while "-class" sets node_ids and leaves
    // classify alone. Given together they act like "-clonly".
    if (a.has("-clonly"))
        o.classify = 0;
    switch_on(a, "-clonly", {&o.node_ids});
    switch_on(a, "-class", {&o.node_ids});
    set_name(a, "-cliout", o.cliout_name);
    switch_on(a, "-cliout", {&o.want_cliout});
    set_name(a, "-edata", o.edata_name);
    // Without this switch layer_external_statistics returns at once, whatever name is stored.
    switch_on(a, "-edata", {&o.edata_given});
    set_name(a, "-staout", o.stat_name);
    set_name(a, "-fstat", o.fstat_name);
    switch_on(a, "-fstat", {&o.fstat_given});
    set_name(a, "-icout", o.icout_name);
    // The name switches on both impute and do_impute; "-wI" alone sets just do_impute.
    switch_on(a, "-icout", {&o.impute, &o.do_impute});
    set_name(a, "-edout", o.edout_name);
    // Sets do_edit as "-wE" does, and in addition edit and the wish for this output.
    switch_on(a, "-edout", {&o.edit, &o.want_edout, &o.do_edit});
    set_name(a, "-eiout", o.eiout_name);
    // Shares edit with "-edout" but does not set do_edit, so "-eiout" alone leaves do_edit at 0
    // unless "-wE" is given.
    switch_on(a, "-eiout", {&o.edit, &o.want_eiout});
    set_name(a, "-eref", o.eref_name);
    switch_on(a, "-eref", {&o.want_eref});
    set_name(a, "-vout", o.vout_name);
    switch_on(a, "-vout", {&o.want_vout, &o.do_vout});
    set_name(a, "-sw", o.sw_name);
    switch_on(a, "-sw", {&o.use_sw});
    set_float(a, "-md", o.md_code);
    // Giving a code also turns the missing mode on; the default code -999 by itself does not.
    switch_on(a, "-md", {&o.missing_mode, &o.md_given});
    set_float(a, "-ed", o.ed_code);
    // Turns on the missing mode as "-md" does, plus the second code. With "-ed -5" alone, ed_code
    // is -5 and md_code keeps its default -999, and md_given is set all the same.
    switch_on(a, "-ed", {&o.missing_mode, &o.second_code_mode, &o.md_given});
}

// A null reply is accepted: nothing is written and the result is 0.
int put_som_usage(ret_buffer **reply)
{
    return reply ? ret_buffer_put_strings(reply, usage_lines, usage_line_count) : 0;
}

}  // namespace ril
