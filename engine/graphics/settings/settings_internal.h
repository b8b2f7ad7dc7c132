// The two shapes every setter and remover shares.
#pragma once

#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/memory_guard.h"

namespace ril {

// Looks the structure up, lets fill set a fresh spec of the type (a nonzero
// answer of fill is returned and nothing is stored), and merges the spec.
template <class Fill>
int store_spec(root_handle root, const char *path, int type, Fill &&fill)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (r)
            return r;
        primitive_spec spec;
        spec.type = type;
        r = fill(spec, *g);
        if (r)
            return r;
        return merge_primitive_spec(spec, g->specs);
    });
}

// Flags the specs of the type matching name ("*" any) and index (-1 any)
// for deletion.
int mark_specs(root_handle root, const char *path, int type, const char *name, int index);

}  // namespace ril
