// Setters of the map and axis words: axes, placements, layer, links,
// trajectories, connectors, contours and the look of the nodes.
#include <cstring>

#include <algorithm>
#include <string>

#include "graphics/settings/settings_internal.h"
#include "kernel/numbers/numbers.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// Marker shapes of data points, by code.
constexpr const char *marker_shapes[] = {"dot", "cross", "character", "cube", "pyramid"};

// A null or unknown word gives 0, the code of "dot". The code is the word's place in
// marker_shapes, so reordering that table would change what stored specs mean.
uint8_t marker_shape(const char *word)
{
    if (!word)
        return 0;
    for (uint8_t code = 0; code < 5; code++)
        if (std::strcmp(word, marker_shapes[code]) == 0)
            return code;
    return 0;
}

// A layer the map has not would draw an empty picture: refused, naming the
// map's layers. Nothing is known of a structure bound to no map yet.
int check_map_layer(const graphic_structure &g, int layer, const char *option)
{
    // A negative layer is let through as well, so callers can pass one without it being measured
    // against the map.
    if (g.header.som_name[0] == '\0' || g.subgraphs.empty() || layer < 0)
        return 0;
    // Starts at 0, so layer 0 is accepted whatever the subgraphs hold. With layers 0, 1 and 2,
    // asking for 2 passes and 3 is refused with the range 0 .. 2 in the message.
    int deepest = 0;
    for (const subgraph &s : g.subgraphs)
        deepest = std::max(deepest, static_cast<int>(s.layer));
    if (layer <= deepest)
        return 0;
    note_error_detail(ERR_BAD_PARAMETERS, std::string(option) + " " + std::to_string(layer) + " is beyond the map " +
                                              g.header.som_name + ": its layers are 0 .. " + std::to_string(deepest));
    return ERR_BAD_PARAMETERS;
}

}  // namespace

// Shared by the setters that scale a field. A null text leaves the member as the spec already had
// it, whereas text_or_empty in the setters is applied whether or not an argument was given.
void set_spec_scaling(primitive_spec &spec, int scaling, const char *field, const char *min_text,
                      const char *max_text)
{
    spec.scaling = scaling;
    if (field)
        spec.field = field;
    if (min_text)
        spec.min_text = min_text;
    if (max_text)
        spec.max_text = max_text;
    // Only absolute scaling turns the texts into numbers at once. A minimum of "0.5" with no
    // maximum gives 0.5 and 1.0. For the other codes min and max are left alone, and only the
    // texts carry the limits.
    if (scaling == SCALING_ABS) {
        spec.min = min_text ? static_cast<float>(read_double(min_text)) : 0.0f;
        spec.max = max_text ? static_cast<float>(read_double(max_text)) : 1.0f;
    }
}

// The axis word becomes the spec's name and the number of steps goes into number. The word is not
// checked here, unlike in set_datplc_spec, which passes it through axis_number.
int set_axis_spec(root_handle root, const char *path, const char *axis, int scaling,
                  const char *field, const char *min_text, const char *max_text, int steps)
{
    return store_spec(root, path, PRIM_AXIS, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(axis);
        set_spec_scaling(spec, scaling, field, min_text, max_text);
        spec.number = steps;
        return 0;
    });
}

// Differs from set_axis_spec by its type and by index, which ties the axis to one subgraph.
int set_saxis_spec(root_handle root, const char *path, int subgraph, const char *axis, int scaling,
                   const char *field, const char *min_text, const char *max_text, int steps)
{
    return store_spec(root, path, PRIM_SAXIS, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(axis);
        spec.index = subgraph;
        set_spec_scaling(spec, scaling, field, min_text, max_text);
        spec.number = steps;
        return 0;
    });
}

int set_nplc_spec(root_handle root, const char *path, const char *axis, const char *field)
{
    return store_spec(root, path, PRIM_NPLC, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(axis);
        spec.field = text_or_empty(field);
        return 0;
    });
}

int set_datplc_spec(root_handle root, const char *path, const char *name, const char *axis,
                    const char *field, int colour, const char *volume, const char *shape,
                    const char *shape_data)
{
    return store_spec(root, path, PRIM_DATPLC, [&](primitive_spec &spec, graphic_structure &) {
        // The axis is resolved first, straight into index. If that fails, its error is returned
        // before the name, field, colour and marker are filled in.
        int r = axis_number(axis, &spec.index);
        if (r)
            return r;
        spec.name = text_or_empty(name);
        spec.field = text_or_empty(field);
        spec.fg = colour;
        // Without a volume the size is 0.005; a given text is read as a number and not checked
        // against a range.
        spec.size = volume ? static_cast<float>(read_double(volume)) : 0.005f;
        spec.shape = marker_shape(shape);
        // Only the first byte of the shape data is kept, so "abc" gives 'a', and a null gives '?'.
        // The cast keeps bytes above 127 positive where char is signed.
        spec.marker = shape_data ? static_cast<uint8_t>(shape_data[0]) : static_cast<uint8_t>('?');
        return 0;
    });
}

// Resolves the axis first, as set_datplc_spec does, but stores cldata in text and has no size,
// shape or marker.
int set_ndatplc_spec(root_handle root, const char *path, const char *name, const char *axis,
                     const char *field, const char *cldata, int colour)
{
    return store_spec(root, path, PRIM_NDATPLC, [&](primitive_spec &spec, graphic_structure &) {
        int r = axis_number(axis, &spec.index);
        if (r)
            return r;
        spec.name = text_or_empty(name);
        spec.field = text_or_empty(field);
        spec.fg = colour;
        spec.text = text_or_empty(cldata);
        return 0;
    });
}

int set_layer_spec(root_handle root, const char *path, int layer, int first_layer)
{
    return store_spec(root, path, PRIM_LAYER, [&](primitive_spec &spec, graphic_structure &g) {
        // Both layers are checked before either is stored, so a bad first layer does not leave a
        // half changed spec. When both are too deep, the message names "-l".
        int r = check_map_layer(g, layer, "-l");
        if (!r)
            r = check_map_layer(g, first_layer, "-min");
        if (r)
            return r;
        // The layer is kept in scaling and the first layer in number; no scaling code is involved
        // for this type.
        spec.scaling = layer;
        spec.number = first_layer;
        return 0;
    });
}

int set_topo_spec(root_handle root, const char *path, const char *cldata, int on, int all)
{
    // Any value other than 1 counts as off: nothing is stored, and mark_specs is called with -1
    // for the specs of this type under the name "*".
    if (on != 1)
        return mark_specs(root, path, PRIM_TOPO, "*", -1);
    return store_spec(root, path, PRIM_TOPO, [&](primitive_spec &spec, graphic_structure &) {
        spec.field = text_or_empty(cldata);
        spec.scaling = all;
        return 0;
    });
}

int set_sons_spec(root_handle root, const char *path, int on)
{
    if (on != 1)
        return mark_specs(root, path, PRIM_SONS, "*", -1);
    // The spec needs no members of its own, so the lambda only reports success; that a spec of
    // this type is stored is the whole setting.
    return store_spec(root, path, PRIM_SONS, [](primitive_spec &, graphic_structure &) { return 0; });
}

int set_traj_spec(root_handle root, const char *path, const char *name, const char *cldata,
                  const char *distance_data, int first, int last, int colour, int step,
                  const char *field)
{
    return store_spec(root, path, PRIM_TRAJ, [&](primitive_spec &spec, graphic_structure &g) {
        // Without cldata the structure's own cldata_name is used, and the call is refused if that
        // is empty too. The check applies only to this fallback.
        spec.text = cldata ? std::string(cldata) : g.cldata_name;
        if (!cldata && spec.text.empty())
            return static_cast<int>(ERR_BAD_PARAMETERS);
        // Both names share one text, separated by a space: "a" and "b" become "a b". This comes
        // after the check above, so a distance name alone cannot hide a missing cldata.
        if (distance_data)
            spec.text += std::string(" ") + distance_data;
        spec.name = text_or_empty(name);
        // The first and last values are kept as floats in min and max, and the step goes into
        // scaling.
        spec.min = static_cast<float>(first);
        spec.max = static_cast<float>(last);
        spec.fg = colour;
        spec.scaling = step;
        spec.field = text_or_empty(field);
        return 0;
    });
}

// Uses min_text for the frame's name, while min and max hold the numeric limits as given. The text
// and the number are therefore unrelated in this type, and scaling holds the no_labels switch.
int set_nconn_spec(root_handle root, const char *path, const char *name, const char *cldata,
                   const char *target, const char *frame, int colour, float min, float max,
                   int no_labels)
{
    return store_spec(root, path, PRIM_NCONN, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(name);
        spec.field = text_or_empty(cldata);
        spec.text = text_or_empty(target);
        spec.min_text = text_or_empty(frame);
        spec.fg = colour;
        spec.min = min;
        spec.max = max;
        spec.scaling = no_labels;
        return 0;
    });
}

// The level is kept in min and the contour type in scaling; max is not set.
int set_cntr_spec(root_handle root, const char *path, const char *name, const char *field,
                  float level, int colour, int contour_type)
{
    return store_spec(root, path, PRIM_CNTR, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(name);
        spec.field = text_or_empty(field);
        spec.min = level;
        spec.fg = colour;
        spec.scaling = contour_type;
        return 0;
    });
}

int set_nvsbl_spec(root_handle root, const char *path, const char *expression, int verbose)
{
    return store_spec(root, path, PRIM_NVSBL, [&](primitive_spec &spec, graphic_structure &) {
        spec.text = text_or_empty(expression);
        spec.scaling = verbose;
        return 0;
    });
}

int set_nshape_spec(root_handle root, const char *path, const char *shape, const char *expression)
{
    return store_spec(root, path, PRIM_NSHAPE, [&](primitive_spec &spec, graphic_structure &) {
        spec.field = text_or_empty(shape);
        spec.text = text_or_empty(expression);
        return 0;
    });
}

// The size goes into min, and scaling tells whether it is absolute, so neither has the meaning
// set_spec_scaling gives it.
int set_nsize_spec(root_handle root, const char *path, float size, int absolute)
{
    return store_spec(root, path, PRIM_NSIZE, [&](primitive_spec &spec, graphic_structure &) {
        spec.min = size;
        spec.scaling = absolute;
        return 0;
    });
}

int set_umat_spec(root_handle root, const char *path, const char *umat)
{
    return store_spec(root, path, PRIM_UMAT, [&](primitive_spec &spec, graphic_structure &) {
        spec.field = text_or_empty(umat);
        return 0;
    });
}

// All that is stored comes from set_spec_scaling, so a null field or limit leaves that member as
// it was.
int set_ndiam_spec(root_handle root, const char *path, const char *field, int scaling,
                   const char *min_text, const char *max_text)
{
    return store_spec(root, path, PRIM_NDIAM, [&](primitive_spec &spec, graphic_structure &) {
        set_spec_scaling(spec, scaling, field, min_text, max_text);
        return 0;
    });
}

int set_ngray_spec(root_handle root, const char *path, const char *field, int scaling,
                   const char *min_text, const char *max_text, int ramp)
{
    int r = store_spec(root, path, PRIM_NGRAY, [&](primitive_spec &spec, graphic_structure &) {
        spec.index = ramp;
        set_spec_scaling(spec, scaling, field, min_text, max_text);
        return 0;
    });
    // Grey scaling and node colour replace each other, so storing one marks all specs of the other
    // with -1. This happens only after the store has succeeded; on an error the other setting
    // stays in force.
    return r ? r : mark_specs(root, path, PRIM_NCOLOR, "*", -1);
}

int set_ncolor_spec(root_handle root, const char *path, int fg, int bg, const char *expression)
{
    int r = store_spec(root, path, PRIM_NCOLOR, [&](primitive_spec &spec, graphic_structure &) {
        spec.fg = fg;
        spec.bg = bg;
        spec.text = text_or_empty(expression);
        return 0;
    });
    // The counterpart of the step in set_ngray_spec: the colour is stored first, and only then are
    // the grey specs marked. Keep the two setters in step when changing either.
    return r ? r : mark_specs(root, path, PRIM_NGRAY, "*", -1);
}

}  // namespace ril
