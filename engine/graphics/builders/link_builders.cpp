// Links across the map: neighbours (topo), sons (sons) and class shares to
// the subgraphs of a target structure (nconn).
#include <algorithm>
#include <vector>

#include "graphics/builders/builder_tools.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/builders/primitive_builders.h"
#include "kernel/namespace/frames.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"

namespace ril {
namespace {

bool is_subgraph(const graphic_structure &g, int32_t n)
{
    return n >= 0 && static_cast<size_t>(n) < g.subgraphs.size();
}

// The class data at path, which must hold one class per subgraph.
int classes_per_subgraph(root_handle root, const graphic_structure &g, const std::string &path, data_frame &classes)
{
    int r = read_frame_members(root, path.c_str(), USAGE_CLDATA, classes);
    if (r)
        return r;
    return static_cast<size_t>(classes.count()) == g.subgraphs.size() ? 0 : static_cast<int>(ERR_LENGTH_MISMATCH);
}

// Lattice form: every source subgraph to its +1 neighbour in each dimension.
int lattice_topo(root_handle root, const primitive_spec &spec, graphic_structure &g)
{
    int dim = 0;
    int r = get_som_dimension(root, g.header.som_name, &dim);
    if (!r)
        r = fresh_link_set(g.topo_links, "topo");
    if (r)
        return r;
    const bool all = spec.scaling != 0;
    const std::vector<int32_t> up(static_cast<size_t>(dim), 1);
    std::vector<int32_t> neighbours;
    std::vector<int32_t> &pairs = g.topo_links->pairs;
    for (size_t i = 0; i < g.subgraphs.size(); i++) {
        const subgraph &s = g.subgraphs[i];
        if (g.first_layer != -1 &&
            (s.layer < g.first_layer || s.layer > g.last_layer || (!s.visible && !all)))
            continue;
        if (lattice_neighbours(s.id, s.layer, dim, up.data(), neighbours) != 0)
            return ERR_GENERAL;
        for (int32_t n : neighbours)
            if (is_subgraph(g, n) && (all || g.subgraphs[static_cast<size_t>(n)].visible)) {
                pairs.push_back(static_cast<int32_t>(i));
                pairs.push_back(n);
            }
    }
    return 0;
}

// Class-data form: every visible subgraph to the visible members of its class.
int class_topo(root_handle root, const primitive_spec &spec, graphic_structure &g)
{
    data_frame classes;
    int r = classes_per_subgraph(root, g, spec.field, classes);
    if (!r)
        r = fresh_link_set(g.topo_links, "topo");
    if (r)
        return r;
    std::vector<int32_t> &pairs = g.topo_links->pairs;
    for (int i = 0; i < classes.count(); i++) {
        if (!g.subgraphs[static_cast<size_t>(i)].visible)
            continue;
        const class_members members = members_of(classes.data(), i);
        for (int k = 0; k < members.count; k++) {
            const int32_t m = members.items[k];
            if (is_subgraph(g, m) && g.subgraphs[static_cast<size_t>(m)].visible) {
                pairs.push_back(i);
                pairs.push_back(m);
            }
        }
    }
    return 0;
}

// The target rectangle of the connectors: the unit square, or the place of
// the target in a graphic frame.
int target_place(root_handle root, const primitive_spec &spec, const graphic_structure &g, float place[4])
{
    place[0] = place[1] = 0;
    place[2] = place[3] = 1;
    if (spec.min_text.empty())
        return 0;
    // Without a target the structure itself is the member looked for.
    std::string member = spec.text;
    if (member.empty() && g.entry && g.entry->name)
        member = g.entry->name;
    return get_frame_member_place(root, spec.min_text.c_str(), member.c_str(), &place[0], &place[1], &place[2],
                                  &place[3]);
}

// Appends a connector row per kept class number of one class: the share of
// its members equal to j, kept when min < share < max and j is a target
// subgraph. Shares of 0 are kept only when the range holds 0, so the
// members alone decide otherwise.
void connectors_of_class(const primitive_spec &spec, const graphic_structure &target, const float place[4],
                         const class_members &members, int class_count, std::vector<int32_t> &sorted,
                         drawable &d)
{
    sorted.assign(members.items, members.items + members.count);
    std::sort(sorted.begin(), sorted.end());
    const bool keep_zero = 0 > spec.min && 0 < spec.max;
    auto add = [&](int32_t j, float share) {
        if (!(share > spec.min && share < spec.max) || !is_subgraph(target, j))
            return;
        const subgraph &t = target.subgraphs[static_cast<size_t>(j)];
        append_row(d, {place[0] + (place[2] - place[0]) * t.x, place[1] + (place[3] - place[1]) * t.y, t.z, share,
                       spec.scaling != 0 ? -1.0f : share});
    };
    size_t at = 0;
    auto share_of = [&](int32_t j) {
        while (at < sorted.size() && sorted[at] < j)
            at++;
        size_t run = 0;
        while (at + run < sorted.size() && sorted[at + run] == j)
            run++;
        return members.count > 0 ? static_cast<float>(run) / static_cast<float>(members.count) : 0.0f;
    };
    if (keep_zero) {
        for (int32_t j = 0; j < class_count; j++)
            add(j, share_of(j));
        return;
    }
    for (size_t k = 0; k < sorted.size(); k++) {
        const int32_t j = sorted[k];
        if (j < 0 || j >= class_count || (k > 0 && sorted[k - 1] == j))
            continue;
        add(j, share_of(j));
    }
}

}  // namespace

int build_topo(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    return spec.field.empty() ? lattice_topo(root, spec, g) : class_topo(root, spec, g);
}

int build_sons(root_handle root, primitive_spec &, graphic_structure &g)
{
    int dim = 0;
    int r = get_som_dimension(root, g.header.som_name, &dim);
    if (!r)
        r = fresh_link_set(g.son_links, "sons");
    if (r)
        return r;
    std::vector<int32_t> sons;
    std::vector<int32_t> &pairs = g.son_links->pairs;
    for (size_t i = 0; i < g.subgraphs.size(); i++) {
        const subgraph &s = g.subgraphs[i];
        if (g.first_layer != -1 && (s.layer < g.first_layer || s.layer >= g.last_layer || !s.visible))
            continue;
        if (lattice_sons(s.id, s.layer, dim, sons) != 0)
            return ERR_GENERAL;
        for (int32_t son : sons)
            if (is_subgraph(g, son) && g.subgraphs[static_cast<size_t>(son)].visible) {
                pairs.push_back(static_cast<int32_t>(i));
                pairs.push_back(son);
            }
    }
    return 0;
}

int build_connectors(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    data_frame classes;
    int r = classes_per_subgraph(root, g, spec.field, classes);
    if (r)
        return r;
    graphic_structure *target = &g;
    if (!spec.text.empty()) {
        r = find_graphic_structure(root, spec.text.c_str(), &target);
        if (r)
            return r;
    }
    float place[4];
    r = target_place(root, spec, g, place);
    if (r)
        return r;
    std::vector<int32_t> sorted;
    for (int p = 0; p < classes.count(); p++) {
        drawable *d = nullptr;
        r = fresh_drawable(g.subgraphs[static_cast<size_t>(p)].links, spec.name.c_str(), &d);
        if (r)
            return r;
        d->colour = spec.fg;
        connectors_of_class(spec, *target, place, members_of(classes.data(), p), classes.count(), sorted, *d);
    }
    return 0;
}

}  // namespace ril
