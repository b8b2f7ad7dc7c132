// "impute" and "edit": imputation and editing with a map in training, on its
// last trained layer, with the settings chosen when the training started.
#include <string>

#include "kernel/namespace/frames.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"
#include "som/training/som_training_access.h"
#include "som/som_word_options.h"
#include "som/som_words.h"

namespace ril {

namespace {

enum impute_option { IM_S, IM_ICOUT, IM_CLIOUT, IM_EI, IM_EREF, IM_WV, IM_CLONLY, IM_CLASS, IM_COUNT };
const som_option_entry impute_options[IM_COUNT] = {
    {"-s", SOM_OPTION_TEXT, SOM_REQUIRED}, {"-icout", SOM_OPTION_TEXT}, {"-cliout", SOM_OPTION_TEXT},
    {"-ei", SOM_OPTION_TEXT}, {"-eref", SOM_OPTION_TEXT}, {"-wV", SOM_OPTION_FLAG},
    {"-clonly", SOM_OPTION_FLAG}, {"-class", SOM_OPTION_FLAG},
};

enum edit_option { ED_S, ED_EDOUT, ED_EIOUT, ED_EREF, ED_WV, ED_WI, ED_WE, ED_COUNT };
const som_option_entry edit_options[ED_COUNT] = {
    {"-s", SOM_OPTION_TEXT, SOM_REQUIRED}, {"-edout", SOM_OPTION_TEXT}, {"-eiout", SOM_OPTION_TEXT},
    {"-eref", SOM_OPTION_TEXT}, {"-wV", SOM_OPTION_FLAG}, {"-wI", SOM_OPTION_FLAG}, {"-wE", SOM_OPTION_FLAG},
};

const char *text_or_empty(const som_option_values &v, int option) { return v.has(option) ? v.value(option) : ""; }

// The training's data frame must still be there, though the training reads its own copy.
int find_training_data(root_handle root, const som_training_state &state)
{
    int usage = USAGE_DATA;
    int count = 0;
    name_entry **fields = nullptr;
    return get_frame_items(root, state.data_name.c_str(), &usage, &count, &fields);
}

}  // namespace

int impute_word(root_handle root, ret_buffer **)
{
    som_option_values v;
    som_record *map = nullptr;
    som_work work = SOM_WORK_NONE;
    int code = read_map_word_options(root, impute_options, IM_COUNT, IM_S, v, &map, &work);
    if (code != 0)
        return code;
    som_training_state &state = *map->training;
    som_options &o = *state.options;
    o.classify = v.has(IM_CLONLY) ? 0 : 1;
    o.node_ids = v.has(IM_CLONLY) || v.has(IM_CLASS) ? 1 : 0;
    if (o.do_impute != 1)
        return 0;
    if (work != SOM_WORK_LIVE)
        return ERR_SOM_NO_RECORD;
    if ((code = find_training_data(root, state)) != 0)
        return code;
    const std::string eiout = v.has(IM_EI) ? v.value(IM_EI) : o.eiout_name;
    const std::string eref = v.has(IM_EREF) ? v.value(IM_EREF) : o.eref_name;
    const int saved_cliout = o.want_cliout;
    o.want_cliout = v.has(IM_CLIOUT) ? 1 : 0;
    code = impute_with_map(root, &state, state.tree.get(), o.last_layer, text_or_empty(v, IM_ICOUT), eiout.c_str(),
                           eref.c_str(), text_or_empty(v, IM_CLIOUT));
    o.want_cliout = saved_cliout;
    return code;
}

int edit_word(root_handle root, ret_buffer **)
{
    som_option_values v;
    som_record *map = nullptr;
    som_work work = SOM_WORK_NONE;
    int code = read_map_word_options(root, edit_options, ED_COUNT, ED_S, v, &map, &work);
    if (code != 0)
        return code;
    som_training_state &state = *map->training;
    som_options &o = *state.options;
    if (o.do_edit != 1)
        return 0;
    if (work != SOM_WORK_LIVE)
        return ERR_SOM_NO_RECORD;
    if ((code = find_training_data(root, state)) != 0)
        return code;
    return edit_with_map(root, &state, state.tree.get(), o.last_layer, text_or_empty(v, ED_EREF),
                         text_or_empty(v, ED_EIOUT), text_or_empty(v, ED_EDOUT));
}

}  // namespace ril
