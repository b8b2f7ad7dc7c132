// Subgraphs: one per neuron or record of a structure, added, removed and
// bound to records. Each change rebuilds the primitive kinds of "all", the
// ones that draw inside the subgraphs.
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/graphic_structure.h"
#include "graphics/structures/memory_guard.h"

namespace ril {

// Maintains the subgraph vector of a graphic structure. Adding, removing and rebinding all look up
// the structure by root and path first, pass a lookup error straight back, change the vector and
// then rebuild, so the rebuild works on the new state. Callers address a subgraph by its place in
// the vector, while id and index are stored values that may differ from that place.
void init_subgraph(subgraph &s) { s = subgraph(); }

void free_subgraph(subgraph &s)
{
    // Only these members are released; id, index and the other plain values stay as they are.
    release(s.corners);
    release(s.shape_data);
    release(s.bars);
    release(s.line_graphs);
    release(s.ranges);
    release(s.histograms);
    release(s.curves);
    release(s.node_points);
    release(s.value_labels);
    release(s.labels);
    release(s.record_labels);
    release(s.links);
    release(s.group_colours);
    release(s.group_names);
    release(s.matrices);
}

int add_subgraph(root_handle root, const char *path, int *index)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (r)
            return r;
        subgraph &added = g->subgraphs.emplace_back();
        int position = static_cast<int>(g->subgraphs.size()) - 1;
        // A new subgraph starts out bound to its own zero-based place: the third one gets id 2 and
        // index 2. Both are set before the rebuild.
        added.id = position;
        added.index = position;
        if (index)
            *index = position;
        rebuild_structure_kinds(*g, "all");
        return 0;
    });
}

int remove_subgraph(root_handle root, const char *path, int index)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    // A place outside the vector counts as already removed: the call succeeds and rebuilds
    // nothing. set_subgraph_index treats the same case as an error.
    if (index < 0 || index >= static_cast<int>(g->subgraphs.size()))
        return 0;
    // Later subgraphs move down one place but keep their id and index.
    g->subgraphs.erase(g->subgraphs.begin() + index);
    rebuild_structure_kinds(*g, "all");
    return 0;
}

int set_subgraph_index(root_handle root, const char *path, int subgraph_index, int value)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    if (subgraph_index < 0 || subgraph_index >= static_cast<int>(g->subgraphs.size()))
        return ERR_GENERAL;
    subgraph &s = g->subgraphs[static_cast<size_t>(subgraph_index)];
    // The value is stored unchecked, in both fields, so they stay equal.
    s.id = value;
    s.index = value;
    rebuild_structure_kinds(*g, "all");
    update_graphic(root, path);
    return 0;
}

}  // namespace ril
