// Removers: they flag specs for deletion; the update unlinks them.
#include "graphics/settings/settings_internal.h"

namespace ril {
namespace {

// A null name becomes "*", which matches any name. An empty name is not null and passes through
// unchanged.
const char *name_or_any(const char *name) { return name ? name : "*"; }

}  // namespace

// All the removers in this file end here. A failed lookup returns its code before anything is
// flagged; otherwise the answer is 0, which says only that the structure was found, not that a
// spec matched.
int mark_specs(root_handle root, const char *path, int type, const char *name, int index)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (r)
            return r;
        primitive_spec pattern;
        pattern.type = type;
        // The removers hand on the caller's pointer as it is, so the name goes through
        // text_or_empty before it becomes part of the pattern.
        pattern.name = text_or_empty(name);
        pattern.index = index;
        flag_primitive_specs_for_deletion(pattern, g->specs);
        return 0;
    });
}

int remove_axis_spec(root_handle root, const char *path, const char *axis)
{
    return mark_specs(root, path, PRIM_AXIS, axis, -1);
}

// With -1 as index the axis name alone decides, so the saxis specs of that name are flagged
// whatever their index.
int remove_saxis_spec(root_handle root, const char *path, int, const char *axis)
{
    return mark_specs(root, path, PRIM_SAXIS, axis, -1);
}

int remove_nplc_spec(root_handle root, const char *path, const char *axis)
{
    return mark_specs(root, path, PRIM_NPLC, axis, -1);
}

int remove_datplc_spec(root_handle root, const char *path, const char *name)
{
    return mark_specs(root, path, PRIM_DATPLC, name, -1);
}

int remove_ndatplc_spec(root_handle root, const char *path, const char *name)
{
    return mark_specs(root, path, PRIM_NDATPLC, name, -1);
}

int remove_traj_spec(root_handle root, const char *path, const char *name)
{
    return mark_specs(root, path, PRIM_TRAJ, name, -1);
}

int remove_nconn_spec(root_handle root, const char *path, const char *name)
{
    return mark_specs(root, path, PRIM_NCONN, name, -1);
}

int remove_cntr_spec(root_handle root, const char *path, const char *name)
{
    return mark_specs(root, path, PRIM_CNTR, name, -1);
}

int remove_rlab_spec(root_handle root, const char *path, const char *name)
{
    return mark_specs(root, path, PRIM_RLAB, name, -1);
}

int remove_fval_spec(root_handle root, const char *path, const char *field)
{
    return mark_specs(root, path, PRIM_FVAL, field, -1);
}

// The caller gives no name, so "*" and -1 flag the umat specs of the structure all together.
int remove_umat_spec(root_handle root, const char *path)
{
    return mark_specs(root, path, PRIM_UMAT, "*", -1);
}

int remove_ndiam_spec(root_handle root, const char *path)
{
    return mark_specs(root, path, PRIM_NDIAM, "*", -1);
}

int remove_reclab_spec(root_handle root, const char *path)
{
    return mark_specs(root, path, PRIM_RECLAB, "*", -1);
}

// Marking comes first, and only if it succeeds are the positions renumbered. The structure is
// looked up again because mark_specs returns a code and not the structure it found.
int remove_bar_spec(root_handle root, const char *path, const char *field)
{
    return memory_guard([&] {
        int r = mark_specs(root, path, PRIM_BAR, field, -1);
        graphic_structure *g = nullptr;
        if (!r)
            r = find_graphic_structure(root, path, &g);
        // The pattern is "*" and -1, so the renumbering is asked for all the bars, not just for
        // those matching field.
        if (!r)
            renumber_positions(PRIM_BAR, "*", -1, g->specs);
        return r;
    });
}

// Works in the same two steps as remove_bar_spec: flag the matching specs, then renumber over the
// whole kind.
int remove_rngplt_spec(root_handle root, const char *path, const char *name)
{
    return memory_guard([&] {
        int r = mark_specs(root, path, PRIM_RNGPLT, name, -1);
        graphic_structure *g = nullptr;
        if (!r)
            r = find_graphic_structure(root, path, &g);
        if (!r)
            renumber_positions(PRIM_RNGPLT, "*", -1, g->specs);
        return r;
    });
}

// One name clears three kinds: PRIM_LDGR, PRIM_LDGRC and PRIM_LDGRCLD. The first failure ends the
// chain, and flags already set stay set. PRIM_LDGRV is left alone, as it has its own remover.
int remove_ldgr_spec(root_handle root, const char *path, const char *name)
{
    int r = mark_specs(root, path, PRIM_LDGR, name, -1);
    if (!r)
        r = mark_specs(root, path, PRIM_LDGRC, name, -1);
    if (!r)
        r = mark_specs(root, path, PRIM_LDGRCLD, name, -1);
    return r;
}

// The subgraph is matched against the spec's index, so -1 takes every subgraph.
int remove_ldgrv_spec(root_handle root, const char *path, const char *field, int subgraph)
{
    return mark_specs(root, path, PRIM_LDGRV, field, subgraph);
}

int remove_hst_spec(root_handle root, const char *path, const char *source, int position)
{
    return mark_specs(root, path, PRIM_HST, name_or_any(source), position);
}

// The subgraph comes before the field here, the reverse of remove_ldgrv_spec; the field is matched
// as the spec's name.
int remove_func1_spec(root_handle root, const char *path, int subgraph, const char *field)
{
    return mark_specs(root, path, PRIM_FUNC1, name_or_any(field), subgraph);
}

int remove_gcolor_spec(root_handle root, const char *path, const char *class_name)
{
    return mark_specs(root, path, PRIM_GCOLOR, class_name, -1);
}

int remove_freetext_spec(root_handle root, const char *path)
{
    return mark_specs(root, path, PRIM_FREETEXT, "*", -1);
}

// A null name becomes empty text here, not "*" as in the hst and func1 removers.
int remove_freepolygon_spec(root_handle root, const char *path, const char *name)
{
    return mark_specs(root, path, PRIM_FREEPOLYGON, name ? name : "", -1);
}

int remove_pmat_spec(root_handle root, const char *path, const char *name, int subgraph)
{
    return mark_specs(root, path, PRIM_PMAT, name, subgraph);
}

int remove_vecfld_spec(root_handle root, const char *path, const char *name)
{
    return mark_specs(root, path, PRIM_VECFLD, name, -1);
}

}  // namespace ril
