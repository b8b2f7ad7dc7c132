// How much of its training a map still carries.
#include "som/training/som_training_access.h"

#include "som/map/som_record.h"
#include "som/training/som_training.h"

namespace ril {

// Judges how far a map's training has got from which blocks exist and their sizes, not from a
// stored flag, and lets a command fetch a map together with that verdict. The tests run in order:
// no state, options or tree, then links gone, then each block measured against the state's own
// counts.
som_work som_training_work(const som_record &map)
{
    const som_training_state *state = map.training.get();
    if (!state || !state->options || !state->tree)
        return SOM_WORK_NONE;
    const som_tree &tree = *state->tree;
    // Only the end of a training releases the links.
    if (tree.neighbour_slots.empty() || tree.neurons.empty())
        return SOM_WORK_RELEASED;
    const size_t width = static_cast<size_t>(state->field_count > 0 ? state->field_count : 0);
    const size_t records = static_cast<size_t>(state->record_count > 0 ? state->record_count : 0);
    const size_t total = static_cast<size_t>(tree.total);
    const bool live = width > 0 && tree.neurons[0].weights && tree.neurons[0].spread && tree.neurons[0].count_sum &&
                      state->rows.size() == records * width && tree.lookup.size() == records &&
                      tree.record.size() == width && state->score_factor.size() == total * width &&
                      state->score_totals.size() == 2 * total && state->options->field_mask.size() == width;
    return live ? SOM_WORK_LIVE : SOM_WORK_BUILT;
}

int find_map_in_training(root_handle root, const char *map_path, som_record **map, som_work *work)
{
    const int code = get_som_record(root, map_path, map);
    if (code != 0)
        return code;
    *work = som_training_work(**map);
    // *work is written even when -909 comes back. A built or released map gives 0, so callers must
    // still check *work.
    return *work == SOM_WORK_NONE ? ERR_SOM_NO_RECORD : 0;
}

}  // namespace ril
