// The update cycle and the table of primitive kinds it dispatches on.
#include "graphics/builders/update_cycle.h"

#include "graphics/structures/memory_guard.h"
#include "graphics/builders/primitive_builders.h"
#include "graphics/builders/primitive_deleters.h"
#include "kernel/interpreter/messages.h"

namespace ril {
namespace {

// One row per type code: its builder and what deleting it undoes (null:
// nothing to build or undo yet).
struct primitive_kind {
    int32_t type;
    primitive_fn build;
    primitive_fn remove;
};

// A null remove means that deleting just drops the spec from the list. PRIM_FVAL and PRIM_GCOLOR
// name one function for both jobs, and on deletion it runs while the spec is still in the list.
constexpr primitive_kind primitive_kinds[] = {
    {PRIM_AXIS, build_axis, nullptr},
    {PRIM_LAYER, build_layer, nullptr},
    {PRIM_TOPO, build_topo, delete_topo},
    {PRIM_DATPLC, build_data_points, delete_data_points},
    {PRIM_TRAJ, build_trajectory, delete_trajectory},
    {PRIM_CNTR, build_contour, delete_contour},
    {PRIM_NCONN, build_connectors, delete_connectors},
    {PRIM_SONS, build_sons, delete_sons},
    {PRIM_SAXIS, build_sub_axis, nullptr},
    {PRIM_NPLC, build_node_places, delete_node_places},
    {PRIM_NSIZE, build_node_sizes, nullptr},
    {PRIM_UMAT, build_umatrix, delete_umatrix},
    {PRIM_NSHAPE, build_node_shapes, nullptr},
    {PRIM_NGRAY, build_grey_levels, delete_grey_levels},
    {PRIM_NDIAM, build_diameters, delete_diameters},
    {PRIM_NCOLOR, build_node_colours, nullptr},
    {PRIM_NVSBL, build_visibility, nullptr},
    {PRIM_BAR, build_bars, delete_bars},
    {PRIM_RLAB, build_rule_labels, delete_rule_labels},
    {PRIM_FVAL, rebuild_value_labels, rebuild_value_labels},
    {PRIM_RECLAB, build_record_labels, delete_record_labels},
    {PRIM_RNGPLT, build_ranges, delete_ranges},
    {PRIM_LDGR, build_line_graph, delete_line_graphs},
    {PRIM_LDGRC, build_line_component, nullptr},
    {PRIM_LDGRV, build_line_vector, delete_line_graphs},
    {PRIM_GCOLOR, rebuild_group_colours, rebuild_group_colours},
    {PRIM_LDGRCLD, build_line_class_component, nullptr},
    {PRIM_HST, build_histogram, delete_histogram},
    {PRIM_NDATPLC, build_node_points, delete_node_points},
    {PRIM_VECFLD, build_vector_field, delete_vector_field},
    {PRIM_PMAT, build_placement_matrix, delete_placement_matrix},
    {PRIM_FUNC1, build_function_curve, delete_function_curve},
    {PRIM_FREEPOLYGON, build_free_polygon, delete_free_polygons},
    {PRIM_FREETEXT, build_free_text, delete_free_texts},
};

// Answers null for a type without a row; build_primitive and delete_primitive turn that into 0, so
// an unknown kind is no failure.
const primitive_kind *kind_of(int type)
{
    for (const primitive_kind &kind : primitive_kinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

int run_primitive_fn(primitive_fn fn, root_handle root, primitive_spec &spec, graphic_structure &g)
{
    if (!fn)
        return 0;
    // The guard surrounds a single builder or deleter, so its answer for one primitive comes back
    // as an ordinary code and update_structure can go on to the next spec.
    return memory_guard([&] { return fn(root, spec, g); });
}

bool kind_matches(const primitive_spec &spec, int type, const char *name)
{
    return spec.type == type && spec_matches(spec, type, name, -1);
}

// Position of spec in the list from `from` on (a builder may have shifted
// the list), or the list's size.
size_t position_of(const spec_list &list, const primitive_spec *spec, size_t from)
{
    // Starting at the old position finds an unmoved spec on the first comparison; the second loop
    // covers a spec that moved towards the front. Only addresses are compared, so spec itself is
    // never read here.
    for (size_t i = from; i < list.size(); i++)
        if (list[i].get() == spec)
            return i;
    for (size_t i = 0; i < from && i < list.size(); i++)
        if (list[i].get() == spec)
            return i;
    return list.size();
}

}  // namespace

int build_primitive(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    const primitive_kind *kind = kind_of(spec.type);
    return kind ? run_primitive_fn(kind->build, root, spec, g) : 0;
}

int delete_primitive(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    const primitive_kind *kind = kind_of(spec.type);
    return kind ? run_primitive_fn(kind->remove, root, spec, g) : 0;
}

int rebuild_primitive_kind(graphic_structure &g, int type, const char *name)
{
    bool any = false;
    // A first pass only looks for a match, so that the structure's directory is not asked for when
    // there is nothing to rebuild.
    for (const std::unique_ptr<primitive_spec> &spec : g.specs)
        if (kind_matches(*spec, type, name)) {
            any = true;
            break;
        }
    if (!any)
        return 0;
    name_entry *directory = nullptr;
    int r = structure_directory(g, &directory);
    if (r)
        return r;
    // The loop goes by index and reads the size anew each time because a builder may change the
    // list, which would invalidate iterators. The answer is the code of the last spec built. The
    // specs' flags are neither consulted nor cleared here.
    int last = 0;
    for (size_t i = 0; i < g.specs.size(); i++)
        if (kind_matches(*g.specs[i], type, name))
            last = build_primitive(&directory, *g.specs[i], g);
    return last;
}

namespace {

int update_structure(root_handle root, const char *path)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    // Builders and deleters get the structure's own directory as their root, whereas path is
    // resolved from the caller's root.
    name_entry *directory = nullptr;
    r = structure_directory(*g, &directory);
    if (r)
        return r;
    // Keeps the first failure's code; later failures are only reported, and the walk goes on.
    int answer = 0;
    size_t i = 0;
    while (i < g->specs.size()) {
        // The list owns its specs through unique_ptr, so this address stays good when a builder
        // shifts the list, while the index i may not.
        primitive_spec *spec = g->specs[i].get();
        // Copied because the rebuild branch clears the flags before building: SPEC_DELETE must
        // outlast that. A spec with both flags is built first and then deleted.
        int32_t flags = spec->flags;
        if (flags & SPEC_REBUILD) {
            spec->flags = 0;
            r = build_primitive(&directory, *spec, *g);
            if (r < 0) {
                msg_printf_long("Warning from %s: primitive %d %s failed", path, spec->type, spec->name.c_str());
                if (!answer)
                    answer = r;
            }
        }
        if (flags & SPEC_DELETE) {
            r = delete_primitive(&directory, *spec, *g);
            if (r < 0) {
                msg_printf_long("Warning from %s: primitive %d %s could not be deleted", path, spec->type,
                                spec->name.c_str());
                if (!answer)
                    answer = r;
            }
            // The position is looked up again since the calls above may have moved the spec. It is
            // erased even if its deleter failed, so the deletion is not tried again in the next
            // update.
            i = position_of(g->specs, spec, i);
            if (i < g->specs.size())
                g->specs.erase(g->specs.begin() + static_cast<std::ptrdiff_t>(i));
            continue;  // the successor now stands at i
        }
        // Steps on from where the spec stands now: if a builder put one spec in front of it,
        // moving it from 2 to 3, the walk continues at 4 and does not visit it twice.
        i = position_of(g->specs, spec, i) + 1;
    }
    return answer;
}

}  // namespace

// Answers 0, the lookup's code or the first failing primitive's code. This outer guard covers the
// work between the primitives, which the guard in run_primitive_fn does not reach.
int update_graphic(root_handle root, const char *path)
{
    // A host's print function may run out of memory while a warning goes out.
    return memory_guard([&] { return update_structure(root, path); });
}

}  // namespace ril
