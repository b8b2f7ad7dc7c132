// Builders of the charts inside each subgraph's cell: bars, range plots and
// line diagrams (ldgr, ldgrc, ldgrv, ldgrcld).
#include <cstring>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "graphics/builders/builder_tools.h"
#include "graphics/builders/primitive_builders.h"
#include "graphics/builders/primitive_scales.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/random.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

// Reorders one list of every subgraph by the numbers of every spec of the type.
template <class ListOf>
void order_by_spec_numbers(graphic_structure &g, int type, ListOf list_of)
{
    // Every spec of the type is walked, not just the one being built, so drawables that other
    // specs left in the same list get their order set again too.
    for (const std::unique_ptr<primitive_spec> &spec : g.specs) {
        if (spec->type != type)
            continue;
        for (subgraph &s : g.subgraphs)
            set_drawable_order(list_of(s), spec->name.c_str(), spec->number);
    }
}

// A range plot's field names: the list split at single blanks.
std::vector<std::string> split_at_blanks(const std::string &list)
{
    // Each single blank ends a name, so two blanks in a row give an empty name between them and "a
    // b" gives "a" and "b". The result holds at least one name, even for an empty list.
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        size_t blank = list.find(' ', start);
        names.push_back(list.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos)
            return names;
        start = blank + 1;
    }
}

// The cells of a range plot's row in ascending order by neighbour swaps,
// each label moving with its cell.
void sort_range_cells(drawable &d)
{
    // Row 0 must exist; build_ranges assigns it before it calls this. With cells 0.7, 0.2, 0.5 the
    // first pass gives 0.2, 0.5, 0.7. The strict comparison leaves equal cells, and so their
    // labels, in field order.
    std::vector<float> &cells = d.values[0];
    // Labels exist only when the spec's option is set. Without them the sizes differ and the label
    // swap must be left out, as it would index an empty list.
    const bool labelled = d.labels.size() == cells.size();
    for (size_t end = cells.size(); end > 1; end--)
        for (size_t j = 0; j + 1 < end; j++)
            if (cells[j] > cells[j + 1]) {
                std::swap(cells[j], cells[j + 1]);
                if (labelled)
                    std::swap(d.labels[j], d.labels[j + 1]);
            }
}

// The scale of a layer when it was computed and its range is not 0.
bool nonzero_range(layer_scale &scale, int layer, float *min, float *max)
{
    // The code is tested first, so the limits are read only after a successful computation. A
    // reversed range, with max below min, passes because only a difference of 0 is refused.
    return scale.compute(layer, min, max) == 0 && *max - *min != 0;
}

}  // namespace

int build_bars(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    numeric_field values;
    int r = read_numeric_field(root, spec.field.c_str(), values, ERR_DATA_TYPES);
    if (r)
        return r;
    // The selection is indexed by the subgraph's position i, while the plotted values are indexed
    // by its record number s.index.
    std::vector<int32_t> shown;
    const bool selected = !spec.text.empty();
    if (selected) {
        r = eval_integers(root, spec.text.c_str(), 0, ERR_EXPR_NOT_BOOLEAN, shown);
        if (r)
            return r;
    }
    layer_scale scale(root, g, spec);
    for (size_t i = 0; i < g.subgraphs.size(); i++) {
        subgraph &s = g.subgraphs[i];
        float min = 0, max = 0;
        // A subgraph without a scale or a value is passed over before the selection is looked at,
        // so a bar it already has stays in place.
        if (!scale.usable(s.layer, &min, &max) || !values.holds(s.index))
            continue;
        // Only an explicit 0 hides a bar. Positions past the end of the expression's result count
        // as shown: with 3 results and 5 subgraphs, subgraphs 3 and 4 still get bars.
        if (selected && i < shown.size() && shown[i] == 0) {
            remove_drawable(s.bars, spec.name.c_str());
            continue;
        }
        drawable *bar = nullptr;
        r = find_or_add_drawable(s.bars, spec.name.c_str(), &bar);
        if (r)
            return r;
        bar->colour = spec.bg;
        bar->order = spec.number;
        r = set_drawable_value(*bar, 0, 0, normalised(values.at(s.index), min, max));
        if (r)
            return r;
    }
    // The order pass comes after the loop, when all bars of this build are in their lists.
    order_by_spec_numbers(g, PRIM_BAR, [](subgraph &s) -> drawable_list & { return s.bars; });
    return 0;
}

int build_ranges(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    if (spec.text.empty())
        return 0;
    const std::vector<std::string> names = split_at_blanks(spec.text);
    const size_t n = names.size();
    // Each field is looked up once; its code counts where it is first read.
    std::vector<numeric_field> fields(n);
    std::vector<int> codes(n);
    // Failures are only stored here. A field's code is returned when the first subgraph with a
    // usable scale reaches that field, so a bad name goes unreported if no subgraph gets that far.
    for (size_t f = 0; f < n; f++)
        codes[f] = read_numeric_field(root, names[f].c_str(), fields[f], ERR_DATA_TYPES);

    layer_scale scale(root, g, spec);
    std::string text;
    for (subgraph &s : g.subgraphs) {
        float min = 0, max = 0;
        if (!scale.usable(s.layer, &min, &max))
            continue;
        drawable *d = nullptr;
        int r = fresh_drawable(s.ranges, spec.name.c_str(), &d);
        if (r)
            return r;
        d->order = spec.number;
        d->colour = spec.fg;
        // The row is made at full width with zeros up front, so cells that the loop below doesn't
        // reach stay 0 and take part in the sort.
        d->values.assign(1, std::vector<float>(n, 0.0f));
        d->rows = 1;
        d->columns = static_cast<int32_t>(n);
        if (spec.option)
            d->labels.assign(n, std::string());
        for (size_t f = 0; f < n; f++) {
            if (codes[f])
                return codes[f];
            // The first field without this record ends the row; later fields are not read for this
            // subgraph, nor are their codes looked at.
            if (!fields[f].holds(s.index))
                break;
            text.clear();
            // A range of 0 or less would give no meaningful division, so the cell keeps its 0 and
            // the label becomes "0.0". Otherwise the cell holds the scaled value while the label
            // shows the unscaled one with 3 decimals.
            if (max - min > 0) {
                const float v = fields[f].at(s.index);
                d->values[0][f] = normalised(v, min, max);
                append_fixed(text, v, 3);
            } else {
                text = "0.0";
            }
            if (spec.option)
                d->labels[f] = text;
        }
        // Sorting waits until the row is filled, because until then cell f and label f must match
        // field f.
        sort_range_cells(*d);
    }
    order_by_spec_numbers(g, PRIM_RNGPLT, [](subgraph &s) -> drawable_list & { return s.ranges; });
    return 0;
}

int build_line_graph(root_handle, primitive_spec &spec, graphic_structure &g)
{
    // Only the drawable and its colour are made here. The points come from the component and
    // vector builders, which find the same drawable by its name, or add it if it isn't there yet.
    for (subgraph &s : g.subgraphs) {
        drawable *d = nullptr;
        int r = find_or_add_drawable(s.line_graphs, spec.name.c_str(), &d);
        if (r)
            return r;
        d->colour = spec.fg;
    }
    return 0;
}

int build_line_component(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    numeric_field values;
    int r = read_numeric_field(root, spec.field.c_str(), values, ERR_DATA_TYPES);
    if (r)
        return r;
    layer_scale scale(root, g, spec);
    for (subgraph &s : g.subgraphs) {
        float min = 0, max = 0;
        if (!nonzero_range(scale, s.layer, &min, &max) || !values.holds(s.index))
            continue;
        drawable *d = nullptr;
        r = find_or_add_drawable(s.line_graphs, spec.name.c_str(), &d);
        // Each component spec writes one cell of row 0, at column spec.index. Specs that share a
        // name but differ in index therefore build up one line point by point.
        if (!r)
            r = set_drawable_value(*d, 0, spec.index, normalised(values.at(s.index), min, max));
        if (r)
            return r;
    }
    return 0;
}

int build_line_vector(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    numeric_field values;
    int r = read_numeric_field(root, spec.field.c_str(), values, ERR_DATA_TYPES);
    if (r)
        return r;
    layer_scale scale(root, g, spec);
    for (subgraph &s : g.subgraphs) {
        float min = 0, max = 0;
        // Here spec.index is a subgraph id rather than a column: the whole field becomes the line
        // of the subgraph with that id, scaled for that subgraph's layer.
        if (s.id != spec.index || !scale.usable(s.layer, &min, &max))
            continue;
        drawable *d = nullptr;
        r = find_or_add_drawable(s.line_graphs, spec.name.c_str(), &d);
        if (r)
            return r;
        // The loop stays below the field's own count, so no holds test is needed. An empty field
        // leaves the drawable in the list with neither its colour nor any cell set here.
        for (int j = 0; j < values.count; j++) {
            d->colour = spec.fg;
            r = set_drawable_value(*d, 0, j, normalised(values.at(j), min, max));
            if (r)
                return r;
        }
    }
    return 0;
}

// Class members are record numbers from data: ones outside the field are
// skipped.
int build_line_class_component(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    numeric_field values;
    int r = read_numeric_field(root, spec.field.c_str(), values, ERR_DATA_TYPES);
    if (r)
        return r;
    if (spec.text.empty())
        return ERR_BAD_PARAMETERS;
    data_frame frame;
    r = read_frame_members(root, spec.text.c_str(), USAGE_CLDATA, frame);
    if (r)
        return r;
    layer_scale scale(root, g, spec);
    for (size_t i = 0; i < g.subgraphs.size(); i++) {
        subgraph &s = g.subgraphs[i];
        float min = 0, max = 0;
        if (!nonzero_range(scale, s.layer, &min, &max))
            continue;
        // A number of -1 takes every subgraph; any other number is a position in g.subgraphs, not
        // an id.
        if (spec.number != -1 && static_cast<size_t>(spec.number) != i)
            continue;
        // An unbound subgraph is bound to the class of its own position. The binding is stored in
        // the subgraph, so it outlasts this build and other builders that read s.index see it.
        if (s.index < 0)
            s.index = static_cast<int32_t>(i);
        if (s.index >= frame.count())
            continue;
        const class_members members = members_of(frame.fields.data(), s.index);
        for (int d = 0; d < members.count; d++) {
            const int32_t record = members.items[d];
            // The row stays the member's position d even when earlier members were skipped, so
            // specs for other columns put the same member in the same row.
            if (!values.holds(record))
                continue;
            const float v = normalised(values.at(record), min, max);
            const int q = next_random();
            // The shift is at most option percent of v in size for q from 0 to 32768. With v 0.4
            // and option 5 the span is 0.02: q 0 gives 0.42, q 16384 gives 0.4 and q near 32768
            // almost 0.38. An option of 0, or a v of 0, leaves the value unmoved.
            const float jittered =
                v + (1.0f - 2.0f * static_cast<float>(q) / 32768.0f) * (static_cast<float>(spec.option) * 0.01f * v);
            drawable *line = nullptr;
            r = find_or_add_drawable(s.line_graphs, spec.name.c_str(), &line);
            if (!r)
                r = set_drawable_value(*line, d, spec.index, jittered);
            if (r)
                return r;
        }
    }
    return 0;
}

}  // namespace ril
