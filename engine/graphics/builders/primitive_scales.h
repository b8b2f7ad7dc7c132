// Scales: how the field-driven builders bring source values to the unit
// interval. A scale is a (min, max) pair computed by the primitive's scaling
// code and kept in its record per slot (a map layer); a value v is placed at
// (v - min) / (max - min).
#pragma once

#include "graphics/structures/graphic_structure.h"

namespace ril {

// Computes the primitive's scale for the slot by its scaling code (som, som2,
// data, vec, abs), widens an empty or NaN range by 1 on each side, stores
// the pair at the slot and hands it out. The scaling's code on failure (the
// outputs are then 0, 0); -1 for a code outside 0 .. 4; -1 for a slot below 0.
int compute_primitive_scale(root_handle root, const graphic_structure &g, primitive_spec &spec, int slot,
                            float *min, float *max);

// som and som2 scaling: the range of field (a numeric field, or a frame of
// such fields) over the neurons of the bound map that lie on layer; with
// skip_empty_classes, neurons whose class in the bound class data is empty
// are left out (only when that class data has one class per neuron).
// (1e32, -1e32) when no value counts. 0; the lookup codes of the map and
// the field; -450 for a field that is not numeric; -203 for a field with
// fewer values than neurons, or a frame member without one value per neuron.
int scale_som_field(root_handle root, const graphic_structure &g, const char *field, int layer, float *min,
                    float *max, bool skip_empty_classes);
// data scaling: the minimum of min_text's entry (field's when empty) and the
// maximum of max_text's (field's when empty); a frame gives the extreme of
// its members. 0; lookup codes; -1 for an entry that is no numeric field or frame.
int scale_data_field(root_handle root, const primitive_spec &spec, float *min, float *max);
// vec scaling: element i of the fields min_text and max_text, where i is the
// position of field among the members of the bound data frame. 0; -1 (no
// data frame); -106 (no such member); lookup codes; -450; -203.
int scale_vec_field(root_handle root, const graphic_structure &g, const primitive_spec &spec, float *min,
                    float *max);

// The values of an int or float field, read as floats.
struct numeric_field {
    int type = 0;
    int count = 0;
    const void *data = nullptr;

    float at(int i) const
    {
        return type == TYPE_INT ? static_cast<float>(static_cast<const int32_t *>(data)[i])
                                : static_cast<const float *>(data)[i];
    }
    bool holds(int i) const { return i >= 0 && i < count; }
};

// The entry at path as a numeric field. 0; the lookup's code;
// not_numeric_code for an entry that is no int or float vector.
int read_numeric_field(root_handle root, const char *path, numeric_field &out, int not_numeric_code);

// The same-layer rule: a builder that walks the subgraphs asks for the
// scale of each subgraph's layer; it is computed again only when the layer
// differs from the one asked before, so a map in layer order costs one
// computation per layer.
class layer_scale {
public:
    layer_scale(root_handle root, const graphic_structure &g, primitive_spec &spec)
        : root_(root), g_(g), spec_(spec)
    {
    }
    // Whether the layer's scale is usable (computed, and max above min);
    // then min and max hold it.
    bool usable(int layer, float *min, float *max);
    // The layer's scale in min and max, computed under the same rule; the
    // scaling's code (0 when computed).
    int compute(int layer, float *min, float *max);

private:
    root_handle root_;
    const graphic_structure &g_;
    primitive_spec &spec_;
    bool asked_ = false;
    int layer_ = 0;
    int code_ = 0;
    float min_ = 0;
    float max_ = 0;
};

inline float normalised(float value, float min, float max) { return (value - min) / (max - min); }

}  // namespace ril
