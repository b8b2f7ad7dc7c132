// "impute" and "edit": imputation and editing with a map in training, on its
// last trained layer, with the settings chosen when the training started.
#include <string>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"
#include "som/training/som_training_access.h"
#include "som/som_words.h"

namespace ril {

namespace {

// An option's text, or "" when it is not given.
const char *text_or_empty(const command_args &a, const char *option) { return a.has(option) ? a.text(option) : ""; }

// The training's data frame must still be there, though the training reads its own copy.
int find_training_data(root_handle root, const som_training_state &state)
{
    data_frame frame;
    return open_data_frame(root, state.data_name.c_str(), 0, frame);
}

}  // namespace

// impute -s map [-icout c] [-cliout c] [-ei frame] [-eref frame] [-wV] [-clonly] [-class]
int cmd_impute(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    som_record *map = nullptr;
    som_work work = SOM_WORK_NONE;
    int code = find_map_in_training(root, a.text("-s"), &map, &work);
    if (code != 0)
        return code;
    som_training_state &state = *map->training;
    som_options &o = *state.options;
    o.classify = a.has("-clonly") ? 0 : 1;
    o.node_ids = a.has("-clonly") || a.has("-class") ? 1 : 0;
    if (o.do_impute != 1)
        return 0;
    if (work != SOM_WORK_LIVE)
        return ERR_SOM_NO_RECORD;
    if ((code = find_training_data(root, state)) != 0)
        return code;
    const std::string eiout = a.has("-ei") ? a.text("-ei") : o.eiout_name;
    const std::string eref = a.has("-eref") ? a.text("-eref") : o.eref_name;
    const int saved_cliout = o.want_cliout;
    o.want_cliout = a.has("-cliout") ? 1 : 0;
    code = impute_with_map(root, &state, state.tree.get(), o.last_layer, text_or_empty(a, "-icout"), eiout.c_str(),
                           eref.c_str(), text_or_empty(a, "-cliout"));
    o.want_cliout = saved_cliout;
    return code;
}

// edit -s map [-edout c] [-eiout frame] [-eref frame] [-wV] [-wI] [-wE]
int cmd_edit(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    som_record *map = nullptr;
    som_work work = SOM_WORK_NONE;
    int code = find_map_in_training(root, a.text("-s"), &map, &work);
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
    return edit_with_map(root, &state, state.tree.get(), o.last_layer, text_or_empty(a, "-eref"),
                         text_or_empty(a, "-eiout"), text_or_empty(a, "-edout"));
}

}  // namespace ril
