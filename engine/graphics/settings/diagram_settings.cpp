// Setters of the diagram and free-drawing words: bars, range plots, line
// diagrams, histograms, curves, labels, group colours, free texts and
// polygons.
#include "graphics/settings/settings_internal.h"

namespace ril {
namespace {

// Bars and range plots: the primitive spec takes the asked position, the
// others make room, and the row is numbered densely again (also when the
// merge fails, so the positions stay dense).
int store_positioned(root_handle root, const char *path, primitive_spec &spec)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        // The lookup comes before any position moves, so a path that cannot be found returns its
        // error with no spec list touched.
        int r = find_graphic_structure(root, path, &g);
        if (r)
            return r;
        // Has to run before the merge: the new spec carries its position in number, and the specs
        // of its type already in the list must have moved by the time it joins them.
        make_room_for_position(spec.type, "*", spec.name.c_str(), spec.number, g->specs);
        r = merge_primitive_spec(spec, g->specs);
        renumber_positions(spec.type, "*", -1, g->specs);
        // This is still the merge's result. The renumbering reports nothing back, so a failed
        // merge reaches the caller even though the positions have been put in order.
        return r;
    });
}

}  // namespace

// Fills a fresh spec and goes through store_positioned rather than store_spec, because a bar's
// position affects the other bars. The field serves twice, as the spec's name and, when not null,
// as the field that is scaled.
int set_bar_spec(root_handle root, const char *path, const char *field, int position, int colour,
                 int scaling, const char *min_text, const char *max_text, const char *expression)
{
    return memory_guard([&] {
        primitive_spec spec;
        spec.type = PRIM_BAR;
        spec.name = text_or_empty(field);
        spec.number = position;
        // A bar carries its colour in bg, and fg stays at -1, the code for no colour. Range plots
        // do it the other way round.
        spec.fg = -1;
        spec.bg = colour;
        spec.text = text_or_empty(expression);
        set_spec_scaling(spec, scaling, field, min_text, max_text);
        return store_positioned(root, path, spec);
    });
}

// The list of fields is kept unparsed in text, while the plot's name is also passed on as the
// scaled field. Like a bar, the plot takes a position and shares the renumbering of its own type.
int set_rngplt_spec(root_handle root, const char *path, const char *name, const char *fields,
                    int position, int colour, int labels, int scaling, const char *min_text,
                    const char *max_text)
{
    return memory_guard([&] {
        primitive_spec spec;
        spec.type = PRIM_RNGPLT;
        spec.name = text_or_empty(name);
        spec.text = text_or_empty(fields);
        spec.number = position;
        spec.option = labels;
        spec.fg = colour;
        spec.bg = -1;
        set_spec_scaling(spec, scaling, name, min_text, max_text);
        return store_positioned(root, path, spec);
    });
}

// One colour goes into both fg and bg, so a reader of either finds the same code.
int set_ldgr_spec(root_handle root, const char *path, const char *name, int colour)
{
    return store_spec(root, path, PRIM_LDGR, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(name);
        spec.fg = colour;
        spec.bg = colour;
        return 0;
    });
}

// The component number goes into index and the diagram's name into name. The colour is not set
// here, unlike in set_ldgr_spec.
int set_ldgrc_spec(root_handle root, const char *path, const char *name, int component,
                   const char *field, int scaling, const char *min_text, const char *max_text)
{
    return store_spec(root, path, PRIM_LDGRC, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(name);
        spec.index = component;
        set_spec_scaling(spec, scaling, field, min_text, max_text);
        return 0;
    });
}

// Two numbers must be kept apart here: number holds the subgraph and index the component. In
// set_ldgrv_spec and set_func1_spec it is index that holds the subgraph.
int set_ldgrcld_spec(root_handle root, const char *path, const char *name, int subgraph,
                     int component, const char *cldata, const char *field, int scaling,
                     const char *min_text, const char *max_text, int jitter)
{
    return store_spec(root, path, PRIM_LDGRCLD, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(name);
        spec.number = subgraph;
        spec.index = component;
        spec.text = text_or_empty(cldata);
        set_spec_scaling(spec, scaling, field, min_text, max_text);
        spec.option = jitter;
        return 0;
    });
}

// Works in three steps that each stop at the first error: get a subgraph to draw in, set that
// subgraph's index, then store the curve. The spec comes last, so it is stored only once the
// subgraph steps have succeeded.
int set_ldgrv_spec(root_handle root, const char *path, int subgraph, const char *field, int scaling,
                   const char *min_text, const char *max_text, int colour)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    // With two subgraphs, 0 and 1 are used as they are, while 2 or more goes to add_subgraph. The
    // address of subgraph is passed, so the later steps use whatever number it holds after the
    // call, not necessarily the one asked for.
    if (subgraph >= static_cast<int>(g->subgraphs.size())) {
        r = add_subgraph(root, path, &subgraph);
        if (r)
            return r;
    }
    r = set_subgraph_index(root, path, subgraph, subgraph);
    if (r)
        return r;
    return store_spec(root, path, PRIM_LDGRV, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(field);
        spec.index = subgraph;
        set_spec_scaling(spec, scaling, field, min_text, max_text);
        spec.fg = colour;
        return 0;
    });
}

// The position goes into index, because number is taken by the number argument. A histogram is
// stored through store_spec, so no other histogram is moved to make room for it as bars are.
int set_hst_spec(root_handle root, const char *path, int position, const char *source, int scaling,
                 const char *min_text, const char *max_text, int colour, int number,
                 const char *x_field)
{
    return store_spec(root, path, PRIM_HST, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(source);
        spec.index = position;
        set_spec_scaling(spec, scaling, source, min_text, max_text);
        spec.fg = colour;
        spec.number = number;
        spec.text = text_or_empty(x_field);
        return 0;
    });
}

int set_func1_spec(root_handle root, const char *path, int subgraph, const char *field, int colour)
{
    return store_spec(root, path, PRIM_FUNC1, [&](primitive_spec &spec, graphic_structure &g) {
        // Unlike set_ldgrv_spec, a curve never adds a subgraph. With two subgraphs, asking for 2
        // is refused before any member of the spec is filled.
        if (subgraph >= static_cast<int>(g.subgraphs.size()))
            return static_cast<int>(ERR_GENERAL);
        spec.name = text_or_empty(field);
        spec.field = text_or_empty(field);
        spec.index = subgraph;
        spec.fg = colour;
        return 0;
    });
}

int set_rlab_spec(root_handle root, const char *path, const char *name, const char *expression)
{
    return store_spec(root, path, PRIM_RLAB, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(name);
        spec.text = text_or_empty(expression);
        return 0;
    });
}

// The format travels in members named for other things: a length of 8 with 3 decimals is stored as
// scaling 8 and max 3.0. Code reading this type must not take scaling for a scaling code.
int set_fval_spec(root_handle root, const char *path, const char *field, int length, int decimals)
{
    return store_spec(root, path, PRIM_FVAL, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(field);
        spec.field = spec.name;
        spec.scaling = length;
        spec.max = static_cast<float>(decimals);
        return 0;
    });
}

// No name is set for this type. The layer sits in scaling and the subgraph in number.
int set_reclab_spec(root_handle root, const char *path, const char *field, int layer, int subgraph,
                    int most, const char *cldata)
{
    return store_spec(root, path, PRIM_RECLAB, [&](primitive_spec &spec, graphic_structure &) {
        spec.field = text_or_empty(field);
        spec.scaling = layer;
        spec.number = subgraph;
        // A limit of zero or less means practically no limit and becomes 1e10, while 20 is stored
        // as 20.0. Code that reads max can compare against it without a special case.
        spec.max = most > 0 ? static_cast<float>(most) : 1e10f;
        spec.text = text_or_empty(cldata);
        return 0;
    });
}

int set_gcolor_spec(root_handle root, const char *path, const char *class_name, int colour)
{
    return store_spec(root, path, PRIM_GCOLOR, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(class_name);
        spec.fg = colour;
        return 0;
    });
}

// The three coordinates travel together in extra, and no scaling is stored with them.
int set_freetext_spec(root_handle root, const char *path, const char *name, float x, float y,
                      float z, int fg, int bg, const char *text)
{
    return store_spec(root, path, PRIM_FREETEXT, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(name);
        spec.extra = point3{x, y, z};
        spec.text = text_or_empty(text);
        spec.fg = fg;
        spec.bg = bg;
        return 0;
    });
}

int set_freepolygon_spec(root_handle root, const char *path, const char *name,
                         const char *frame, int fg, int bg)
{
    return store_spec(root, path, PRIM_FREEPOLYGON, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(name);
        spec.field = text_or_empty(frame);
        spec.fg = fg;
        spec.bg = bg;
        return 0;
    });
}

// The ramp is kept in fg, where other types hold a colour code; set_ngray_spec keeps its ramp in
// index instead.
int set_pmat_spec(root_handle root, const char *path, const char *name, int subgraph, const char *frame,
                  int scaling, const char *min_text, const char *max_text, int ramp)
{
    return store_spec(root, path, PRIM_PMAT, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(name);
        spec.index = subgraph;
        set_spec_scaling(spec, scaling, frame, min_text, max_text);
        spec.fg = ramp;
        return 0;
    });
}

// No scaling is involved, so min_text and max_text are free to carry the start and end radius.
// Both radii and the width stay as texts and are not read as numbers here.
int set_vecfld_spec(root_handle root, const char *path, const char *name, int colour, const char *frame,
                    const char *width, const char *start_radius, const char *end_radius)
{
    return store_spec(root, path, PRIM_VECFLD, [&](primitive_spec &spec, graphic_structure &) {
        spec.name = text_or_empty(name);
        spec.field = text_or_empty(frame);
        spec.fg = colour;
        spec.text = text_or_empty(width);
        spec.min_text = text_or_empty(start_radius);
        spec.max_text = text_or_empty(end_radius);
        return 0;
    });
}

}  // namespace ril
