// The words of a stepwise training: "somstep" trains one more layer,
// "somcont" the rest and ends the training like a one-run training.
//
// The map is looked up on every call and all state lives on its training
// state, which owns copies of everything it reads between commands.
#include <string>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "som/training/som_options.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"
#include "som/training/som_training_access.h"
#include "som/som_words.h"

namespace ril {

// somstep -s map: "-stop" and the flags are read and have no effect.
int cmd_somstep(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    som_record *map = nullptr;
    som_work work = SOM_WORK_NONE;
    int code = find_map_in_training(root, a.text("-s"), &map, &work);
    if (code != 0)
        return code;
    som_training_state &state = *map->training;
    som_options &o = *state.options;
    if (!o.stepwise || o.stop_layer >= state.layers)
        return 0;
    if (work != SOM_WORK_LIVE)
        return ERR_SOM_NO_RECORD;
    o.stop_layer++;
    return tssom_train(root, &state, state.tree.get(), state.training_info.get());
}

// somcont -s map, options as "somstep".
int cmd_somcont(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const std::string map_path = a.text("-s");
    som_record *map = nullptr;
    som_work work = SOM_WORK_NONE;
    int code = find_map_in_training(root, map_path.c_str(), &map, &work);
    if (code != 0)
        return code;
    som_training_state &state = *map->training;
    som_options &o = *state.options;
    // A finished stepwise training is like a one-run map: nothing to continue.
    if (!o.stepwise || work == SOM_WORK_RELEASED)
        return 0;
    if (work != SOM_WORK_LIVE)
        return ERR_SOM_NO_RECORD;

    data_frame frame;
    if ((code = read_frame_members(root, state.data_name.c_str(), USAGE_ANY, frame)) != 0)
        return code;
    if (frame.count() < 1)
        return ERR_LENGTH_MISMATCH;
    o.stop_layer = state.layers;
    if ((code = tssom_train(root, &state, state.tree.get(), state.training_info.get())) != 0)
        return code;
    return finish_som_training(root, map, map_path);
}

}  // namespace ril
