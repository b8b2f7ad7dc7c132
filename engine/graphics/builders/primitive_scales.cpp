// Scales of the field-driven builders: som, som2, data, vec and abs scaling.
#include "graphics/builders/primitive_scales.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/frames/data_frame.h"
#include "data/statistics/field_stats.h"
#include "data/statistics/value_range.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "som/map/som_record.h"

namespace ril {
namespace {

// Takes into range the values of one field whose neuron lies on the layer
// (and, with classes, whose class holds a record).
void take_layer_values(const som_record &map, const numeric_field &values, int layer,
                       name_entry *const *classes, value_range &range)
{
    // The count is held to the size of neuron_layer, and a negative neuron_count becomes 0 before
    // the cast, which would otherwise turn it into a huge bound.
    const size_t neurons = std::min(static_cast<size_t>(std::max(map.neuron_count, 0)), map.neuron_layer.size());
    for (size_t n = 0; n < neurons; n++) {
        if (map.neuron_layer[n] != layer)
            continue;
        // classes is indexed by neuron, so it must be null or hold one class per neuron; null
        // takes in the whole layer.
        if (classes && classes[n]->count < 1)
            continue;
        range.take(values.at(static_cast<int>(n)));
    }
}

// The bound class data into out when it has one class per neuron; else false.
bool classes_per_neuron(root_handle root, const graphic_structure &g, const som_record &map, data_frame &out)
{
    // A failed read counts as a mismatch, not as an error: scale_som_field then takes in neurons
    // of empty classes too.
    return read_frame_members(root, g.cldata_name.c_str(), USAGE_CLDATA, out) == 0 &&
           out.count() == map.neuron_count;
}

// The smallest (or largest) value of a numeric field, or of the members of
// a frame. 0; the lookup's code; -1 for any other entry.
int entry_extreme(root_handle root, const char *path, bool smallest, float *out)
{
    name_entry *entry = nullptr;
    int r = find_entry(root, path, &entry);
    if (r)
        return r;
    if (is_number_kind(entry->type))
        return smallest ? field_min(entry, out, nullptr) : field_max(entry, out, nullptr);
    if (entry->type != TYPE_FRAME)
        return ERR_GENERAL;
    // From the first member that holds a value; +-1e10 when none does.
    value_range range(1e10, -1e10);
    name_entry *const *members = static_cast<name_entry *const *>(entry->data);
    for (int m = 0; m < entry->count; m++) {
        // Only one end of each member goes into the range. For the smallest value, members with
        // minima 3 and -2 give -2. Members that field_extremes turns down are passed over.
        double min = 0, max = 0;
        if (field_extremes(members[m], nullptr, &min, &max))
            range.take(smallest ? min : max);
    }
    *out = static_cast<float>(smallest ? range.lo : range.hi);
    return 0;
}

// Element i of a numeric field of one value per data field.
int vector_element(root_handle root, const char *path, int i, int fields, float *out)
{
    numeric_field values;
    const int r = open_numeric_field(root, path, USAGE_FIELD, ERR_TYPE_MISMATCH, values);
    if (r)
        return r;
    // The index is a member position in the data frame, so demanding exactly one value per member
    // also keeps i inside the field.
    if (values.count != fields || !values.data)
        return ERR_LENGTH_MISMATCH;
    *out = values.at(i);
    return 0;
}

}  // namespace

int scale_som_field(root_handle root, const graphic_structure &g, const char *field, int layer, float *min,
                    float *max, bool skip_empty_classes)
{
    som_record *map = nullptr;
    int r = get_som_record(root, g.header.som_name, &map);
    if (r)
        return r;
    data_frame neuron_classes;
    // This pointer borrows from neuron_classes, which therefore has to live until the last
    // take_layer_values call.
    name_entry *const *classes =
        skip_empty_classes && classes_per_neuron(root, g, *map, neuron_classes) ? neuron_classes.data() : nullptr;

    int type = TYPE_ANY, usage = USAGE_ANY, count = 0;
    void *data = nullptr;
    r = get_entry_data(root, field, &type, &usage, &count, &data);
    if (r)
        return r;
    // A layer without a value keeps (1e32, -1e32): min above max places
    // nothing.
    value_range range(1e32, -1e32);
    if (type == TYPE_FRAME) {
        name_entry *const *members = static_cast<name_entry *const *>(data);
        // Lengths are checked for the whole frame before any value is taken, and for non-numeric
        // members too, so one member of the wrong length fails the call even though the next loop
        // would skip it.
        for (int m = 0; m < count; m++)
            if (members[m]->count != map->neuron_count)
                return ERR_LENGTH_MISMATCH;
        for (int m = 0; m < count; m++) {
            if (!is_number_kind(members[m]->type))
                continue;
            if (!members[m]->data && members[m]->count > 0)
                return ERR_GENERAL;
            take_layer_values(*map, {members[m]->type, members[m]->count, members[m]->data}, layer, classes,
                              range);
        }
    } else {
        if (!is_number_kind(type))
            return ERR_TYPE_MISMATCH;
        // A lone field may be longer than the map, unlike a frame member; the values past
        // neuron_count are not looked at.
        if (count < map->neuron_count)
            return ERR_LENGTH_MISMATCH;  // a short field would be read past its end
        if (!data && count > 0)
            return ERR_GENERAL;
        take_layer_values(*map, {type, count, data}, layer, classes, range);
    }
    *min = static_cast<float>(range.lo);
    *max = static_cast<float>(range.hi);
    return 0;
}

int scale_data_field(root_handle root, const primitive_spec &spec, float *min, float *max)
{
    // Each bound falls back to field by itself, so a spec with only min_text set takes its minimum
    // from that entry and its maximum from field. With two different entries the minimum can end
    // up above the maximum.
    const std::string &low = spec.min_text.empty() ? spec.field : spec.min_text;
    const std::string &high = spec.max_text.empty() ? spec.field : spec.max_text;
    int r = entry_extreme(root, low.c_str(), true, min);
    if (!r)
        r = entry_extreme(root, high.c_str(), false, max);
    return r;
}

int scale_vec_field(root_handle root, const graphic_structure &g, const primitive_spec &spec, float *min,
                    float *max)
{
    data_frame frame;
    if (open_data_frame(root, g.data_name.c_str(), 0, frame) != 0)
        return ERR_GENERAL;
    // The first member with the field's name decides which element is read from both bound
    // vectors: if it is the third member, the scale is element 2 of min_text's field and element 2
    // of max_text's.
    int position = -1;
    for (int m = 0; m < frame.count() && position < 0; m++)
        if (spec.field == frame.fields[m]->name)
            position = m;
    if (position < 0)
        return ERR_ENTRY_NOT_FOUND;
    int r = vector_element(root, spec.min_text.c_str(), position, frame.count(), min);
    if (!r)
        r = vector_element(root, spec.max_text.c_str(), position, frame.count(), max);
    return r;
}

int compute_primitive_scale(root_handle root, const graphic_structure &g, primitive_spec &spec, int slot,
                            float *min, float *max)
{
    float lo = 0, hi = 0;
    int r = 0;
    switch (spec.scaling) {
    // Only these two codes use the slot as a map layer in the computation; for the others it
    // merely says where the pair is stored.
    case SCALING_SOM:
    case SCALING_SOM2:
        r = scale_som_field(root, g, spec.field.c_str(), slot, &lo, &hi, spec.scaling == SCALING_SOM2);
        break;
    case SCALING_DATA:
        r = scale_data_field(root, spec, &lo, &hi);
        break;
    case SCALING_VEC:
        r = scale_vec_field(root, g, spec, &lo, &hi);
        break;
    case SCALING_ABS:
        lo = spec.min;
        hi = spec.max;
        break;
    default:
        r = ERR_GENERAL;
    }
    // Equal bounds would make normalised divide by zero. With lo = hi = 5 the pair becomes 4 and
    // 6, and the value 5 is placed at 0.5. A reversed pair, such as the (1e32, -1e32) of a layer
    // without values, has a nonzero difference and goes through unchanged.
    if (!r && (std::isnan(lo) || std::isnan(hi) || !(hi - lo != 0))) {
        lo -= 1;
        hi += 1;
    }
    // Stored after the widening, so the record holds the same pair that is handed out. If storing
    // fails, the caller gets 0, 0 and the code.
    if (!r)
        r = set_primitive_scale(spec, slot, lo, hi);
    if (r)
        lo = hi = 0;
    *min = lo;
    *max = hi;
    return r;
}

bool layer_scale::usable(int layer, float *min, float *max)
{
    // A zero code is not enough: a layer without values computes without error but leaves min
    // above max, and the comparison turns it down, as it does any reversed or NaN pair.
    return compute(layer, min, max) == 0 && *max > *min;
}

int layer_scale::compute(int layer, float *min, float *max)
{
    // asked_ tells the first call from a repeat, since layer_ starts at 0, itself a valid layer.
    // Asking for layers 0, 0, 1, 0 computes three times. A failure is remembered like a result, so
    // the same layer answers the same code without another try.
    if (!asked_ || layer != layer_) {
        asked_ = true;
        layer_ = layer;
        code_ = compute_primitive_scale(root_, g_, spec_, layer, &min_, &max_);
    }
    *min = min_;
    *max = max_;
    return code_;
}

}  // namespace ril
