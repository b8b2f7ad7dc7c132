// The words of a stepwise training: "somstep" trains one more layer,
// "somcont" the rest and ends the training like a one-run training.
//
// The map is looked up on every call and all state lives on its training
// state, which owns copies of everything it reads between commands.
#include <string>

#include "kernel/namespace/frames.h"
#include "som/training/som_options.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"
#include "som/training/som_training_access.h"
#include "som/som_word_options.h"
#include "som/som_words.h"

namespace ril {

namespace {

// "-stop" and the flags are read and have no effect.
enum step_option { STEP_S, STEP_STOP, STEP_WV, STEP_WI, STEP_WE, STEP_COUNT };
const som_option_entry step_options[STEP_COUNT] = {
    {"-s", SOM_OPTION_TEXT, SOM_REQUIRED}, {"-stop", SOM_OPTION_INTEGER}, {"-wV", SOM_OPTION_FLAG},
    {"-wI", SOM_OPTION_FLAG}, {"-wE", SOM_OPTION_FLAG},
};

// Reads the options and looks up the map in training that "-s" names; its
// path is kept in map_path.
int find_step_map(root_handle root, std::string &map_path, som_record **map, som_work *work)
{
    som_option_values v;
    const int code = read_map_word_options(root, step_options, STEP_COUNT, STEP_S, v, map, work);
    if (code == 0)
        map_path = v.value(STEP_S);
    return code;
}

}  // namespace

int somstep_word(root_handle root, ret_buffer **)
{
    std::string map_path;
    som_record *map = nullptr;
    som_work work = SOM_WORK_NONE;
    int code = find_step_map(root, map_path, &map, &work);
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

int somcont_word(root_handle root, ret_buffer **)
{
    std::string map_path;
    som_record *map = nullptr;
    som_work work = SOM_WORK_NONE;
    int code = find_step_map(root, map_path, &map, &work);
    if (code != 0)
        return code;
    som_training_state &state = *map->training;
    som_options &o = *state.options;
    // A finished stepwise training is like a one-run map: nothing to continue.
    if (!o.stepwise || work == SOM_WORK_RELEASED)
        return 0;
    if (work != SOM_WORK_LIVE)
        return ERR_SOM_NO_RECORD;

    int usage = USAGE_ANY;
    int count = 0;
    name_entry **fields = nullptr;
    if ((code = get_frame_items(root, state.data_name.c_str(), &usage, &count, &fields)) != 0)
        return code;
    if (count < 1)
        return ERR_LENGTH_MISMATCH;
    o.stop_layer = state.layers;
    if ((code = tssom_train(root, &state, state.tree.get(), state.training_info.get())) != 0)
        return code;
    return finish_som_training(root, map, map_path);
}

}  // namespace ril
