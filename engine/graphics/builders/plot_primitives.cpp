// The plot primitives: histograms inside the nodes, the scatter of each
// node's class records, membership curves of fuzzy sets, placement matrices
// and vector fields. Builders and what deleting each undoes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/fuzzy_sets/fuzzy_sets.h"
#include "graphics/builders/builder_tools.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/builders/primitive_builders.h"
#include "graphics/builders/primitive_deleters.h"
#include "graphics/builders/primitive_scales.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

// Item i of a field as a float: integers converted, strings and items past
// the field's end 0.
float item_value(const name_entry &field, int i)
{
    return !field.data || i < 0 || i >= field.count ? 0.0f : item_float(&field, i);
}

// Missing data and a negative count both give length 0, so loops and size casts built on it need
// no check of their own.
int field_length(const name_entry &field) { return field.data ? std::max(field.count, 0) : 0; }

// The sub-axis spec of that name whose index is exactly index.
primitive_spec *sub_axis(graphic_structure &g, const char *name, int index)
{
    // An index of -1 is compared like any other number: such a spec does not stand in for a
    // missing one with a specific index.
    for (const std::unique_ptr<primitive_spec> &spec : g.specs)
        if (spec->type == PRIM_SAXIS && spec->name == name && spec->index == index)
            return spec.get();
    return nullptr;
}

// A histogram drawable of a subgraph: found or added, emptied, coloured and
// ordered by the primitive spec record.
int fresh_histogram(subgraph &s, const primitive_spec &spec, drawable **out)
{
    int r = fresh_drawable(s.histograms, spec.name.c_str(), out);
    if (r)
        return r;
    (*out)->colour = spec.fg;
    (*out)->order = spec.number;
    return 0;
}

// Histogram over one field, drawn in the subgraph the primitive spec's index names.
int single_field_histogram(root_handle root, primitive_spec &spec, graphic_structure &g, const name_entry &field,
                           std::vector<std::pair<subgraph *, drawable *>> &built)
{
    // All checks come before the drawable is touched, so a wrong type, index or scale leaves an
    // earlier histogram in place.
    if (!is_number_kind(field.type))
        return ERR_DATA_TYPES;
    if (spec.index < 0 || static_cast<size_t>(spec.index) >= g.subgraphs.size())
        return ERR_OUT_OF_RANGE;
    subgraph &s = g.subgraphs[static_cast<size_t>(spec.index)];
    float min = 0, max = 0;
    int r = compute_primitive_scale(root, g, spec, s.layer, &min, &max);
    if (r)
        return r;
    // Written as a negation so that a NaN bound is refused along with an empty or reversed range.
    if (!(max > min))
        return ERR_OUT_OF_RANGE;
    drawable *d = nullptr;
    r = fresh_histogram(s, spec, &d);
    if (r)
        return r;
    built.emplace_back(&s, d);
    const int n = field_length(field);
    d->values.reserve(static_cast<size_t>(n));
    // Bars sit at the centres of n equal slots: four values land at 0.125, 0.375, 0.625 and 0.875.
    // place_histogram_bars may later replace these positions.
    for (int i = 0; i < n; i++)
        append_row(*d, {(static_cast<float>(i) + 0.5f) / static_cast<float>(n),
                        normalised(item_value(field, i), min, max)});
    return 0;
}

// Histogram per subgraph over a frame: bar j of subgraph i is field j's
// value i.
int frame_histograms(root_handle root, primitive_spec &spec, graphic_structure &g, const name_entry &frame,
                     std::vector<std::pair<subgraph *, drawable *>> &built)
{
    // A frame's data is an array of pointers to its fields. Without data m is 0, and the array is
    // not read.
    name_entry *const *fields = static_cast<name_entry *const *>(frame.data);
    const int m = field_length(frame);
    layer_scale scale(root, g, spec);
    for (size_t i = 0; i < g.subgraphs.size(); i++) {
        subgraph &s = g.subgraphs[i];
        float min = 0, max = 0;
        // A subgraph whose layer has no usable scale is passed over without an error. The skip
        // comes before fresh_histogram, so bars it already had stay.
        if (!scale.usable(s.layer, &min, &max))
            continue;
        drawable *d = nullptr;
        int r = fresh_histogram(s, spec, &d);
        if (r)
            return r;
        built.emplace_back(&s, d);
        for (int j = 0; j < m; j++) {
            const name_entry &field = *fields[j];
            if (!is_number_kind(field.type))
                return ERR_DATA_TYPES;
            // Each field has to hold one value per subgraph, because the subgraph's number picks
            // the item. With three fields, bar 1 of subgraph 7 is item 7 of fields[1], drawn at x
            // = 0.5.
            if (static_cast<size_t>(field_length(field)) != g.subgraphs.size())
                return ERR_LENGTH_MISMATCH;
            append_row(*d, {(static_cast<float>(j) + 0.5f) / static_cast<float>(m),
                            normalised(item_value(field, static_cast<int>(i)), min, max)});
        }
    }
    return 0;
}

// Bar positions from the -x field through the sub-axis "x" of the
// histogram's index; without that sub-axis the positions stay.
int place_histogram_bars(root_handle root, const primitive_spec &spec, graphic_structure &g,
                         const std::vector<std::pair<subgraph *, drawable *>> &built)
{
    name_entry *x = nullptr;
    int r = find_entry(root, spec.text.c_str(), &x);
    if (r)
        return r;
    if (x->usage != USAGE_FIELD || !is_number_kind(x->type))
        return ERR_DATA_TYPES;
    // Every histogram is compared with the field before a bar moves, so a length mismatch leaves
    // all of them at their even spacing.
    for (const auto &[s, d] : built)
        if (d->rows != field_length(*x))
            return ERR_LENGTH_MISMATCH;
    primitive_spec *axis = sub_axis(g, "x", spec.index);
    if (!axis)
        return 0;
    layer_scale scale(root, g, *axis);
    for (const auto &[s, d] : built) {
        float min = 0, max = 0;
        // Unlike in frame_histograms, a layer without a usable scale is an error here; histograms
        // earlier in the list have been moved by then.
        if (!scale.usable(s->layer, &min, &max))
            return ERR_OUT_OF_RANGE;
        // Only column 0, the position, is rewritten; the bar heights in column 1 stay.
        for (int row = 0; row < d->rows; row++)
            d->values[static_cast<size_t>(row)][0] = normalised(item_value(*x, row), min, max);
    }
    return 0;
}

// The first points of a set's curve: how many parameters are drawn.
int drawn_parameters(int type)
{
    // Types outside this list get 0 points. The Gauss set is among them because draw_curve samples
    // it before asking for a count.
    switch (type) {
    case FUZZY_TRIANGLE:
        return 3;
    case FUZZY_TRAPEZOID:
        return 4;
    case FUZZY_SMOOTHED_TRAPEZOID:
        return 7;
    default:
        return 0;
    }
}

constexpr int gauss_points = 1000;

// The drawable refilled with count rows of (x, y, 0): the rows it had are
// reused, so a rebuild of a curve allocates nothing.
void resize_points(drawable &d, int count)
{
    // Labels would otherwise survive from the previous curve. Rows and columns are set by hand
    // because the values are not filled through append_row, and an empty drawable has 0 columns.
    d.labels.clear();
    d.values.resize(static_cast<size_t>(count));
    for (std::vector<float> &row : d.values)
        row.resize(3);
    d.rows = count;
    d.columns = count > 0 ? 3 : 0;
}

// The row must already exist with three columns, so resize_points has to run first.
void set_point(drawable &d, int k, float x, float y)
{
    std::vector<float> &row = d.values[static_cast<size_t>(k)];
    row[0] = x;
    row[1] = y;
    row[2] = 0.0f;
}

// One subgraph's curve of a set (type 0: none) over the argument range
// min .. max.
void draw_curve(drawable &d, int type, const float *p, float min, float max)
{
    // Callers must pass max above min: the range is a divisor below, and std::clamp needs ordered
    // bounds.
    const float range = max - min;
    if (type == FUZZY_GAUSS) {
        resize_points(d, gauss_points);
        // Samples start at min and stop one step short of max. Over 0 .. 10 the step is 0.01,
        // sample 500 is x = 5 at position 0.5, and the last is at position 0.999.
        const double step = static_cast<double>(range) / gauss_points;
        for (int k = 0; k < gauss_points; k++) {
            const float x = static_cast<float>(min + k * step);
            float degree = 0;
            mf_gauss(x, p, &degree);
            set_point(d, k, (x - min) / range, degree);
        }
        return;
    }
    const membership_function mf = membership_function_of(type);
    // With no membership function or no drawn parameters the curve is emptied, and p, which may be
    // null then, is not read.
    const int n = mf ? drawn_parameters(type) : 0;
    resize_points(d, n);
    for (int k = 0; k < n; k++) {
        // Each parameter is a corner of the curve. One beyond the range moves to the border and
        // takes the degree found there: over 0 .. 10 a parameter of 12 is drawn at position 1 with
        // the degree at 10, so the outline ends at the edge of the cell.
        const float x = std::clamp(p[k], min, max);
        float degree = 0;
        mf(x, p, &degree);
        set_point(d, k, (x - min) / range, degree);
    }
}

// v clamped to 0 .. 1 (NaN 0).
float unit(float v) { return !(v > 0) ? 0.0f : v > 1 ? 1.0f : v; }

// Placement matrix cells: ramp indexes 0 .. 63 or grey levels 0 .. 255.
float matrix_cell(float v, bool ramp)
{
    // The cast truncates, so 0.5 gives index 31 and the top index 63 is reached only from v = 1
    // on. Grey levels keep their fraction: 0.5 gives 127.5. NaN ends as 0 on both ways.
    if (ramp)
        return static_cast<float>(static_cast<int>(unit(v) * 63.0f));
    const float grey = v * 255.0f;
    return !(grey > 0) ? 0.0f : grey > 255 ? 255.0f : grey;
}

// An optional per-vector field of a vector field: a float field of usage
// 101 with one value per vector, or none for an empty name.
int vector_extra(root_handle root, const std::string &name, int records, const float **out)
{
    *out = nullptr;
    // An absent extra is reported as success with a null pointer, which build_vector_field turns
    // into zeros.
    if (name.empty())
        return 0;
    int type = TYPE_FLOAT, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    int r = get_entry_data(root, name.c_str(), &type, &usage, &count, &data);
    if (r)
        return r;
    // Null data is accepted only when there are no vectors, since the caller indexes the array
    // without a further check.
    if (count != records || (records > 0 && !data))
        return ERR_LENGTH_MISMATCH;
    *out = static_cast<const float *>(data);
    return 0;
}

}  // namespace

int build_histogram(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    name_entry *source = nullptr;
    int r = find_entry(root, spec.field.c_str(), &source);
    if (r)
        return r;
    // Gathers the histograms drawn in this run, so that placing the bars by the -x field touches
    // these and no others.
    std::vector<std::pair<subgraph *, drawable *>> built;
    r = source->type == TYPE_FRAME ? frame_histograms(root, spec, g, *source, built)
                                   : single_field_histogram(root, spec, g, *source, built);
    if (r || spec.text.empty())
        return r;
    return place_histogram_bars(root, spec, g, built);
}

int delete_histogram(root_handle, primitive_spec &spec, graphic_structure &g)
{
    // An index of -1 takes the name out of every subgraph, any other valid index out of that one
    // alone.
    if (spec.index == -1) {
        for (subgraph &s : g.subgraphs)
            remove_drawable(s.histograms, spec.name.c_str());
        return 0;
    }
    if (spec.index < -1 || static_cast<size_t>(spec.index) >= g.subgraphs.size())
        return ERR_OUT_OF_RANGE;
    remove_drawable(g.subgraphs[static_cast<size_t>(spec.index)].histograms, spec.name.c_str());
    return 0;
}

// Class members are record numbers from data: ones outside the field leave
// their rows as they are.
int build_node_points(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    const char *letter = nullptr;
    primitive_spec *axis = nullptr;
    if (axis_letter(spec.index, &letter) != 0 ||
        find_primitive_spec(PRIM_SAXIS, letter, -1, g.specs, nullptr, &axis) != 0)
        return ERR_GENERAL;
    name_entry *field = nullptr;
    int r = find_entry(root, spec.field.c_str(), &field);
    if (r)
        return r;
    if (spec.text.empty())
        return ERR_BAD_PARAMETERS;
    data_frame frame;
    r = read_frame_members(root, spec.text.c_str(), USAGE_CLDATA, frame);
    if (r)
        return r;
    // Field i of the class frame lists the records of subgraph i, so the two counts must agree
    // before members_of is asked for each.
    if (static_cast<size_t>(frame.count()) != g.subgraphs.size())
        return ERR_SUBGRAPH_COUNT;
    float min = 0, max = 0;
    // The axis is scaled once, for the last layer, and that range serves the points of all
    // subgraphs.
    r = compute_primitive_scale(root, g, *axis, g.last_layer, &min, &max);
    if (r)
        return r;
    const bool numeric = is_number_kind(field->type);
    const int length = field_length(*field);
    for (size_t i = 0; i < g.subgraphs.size(); i++) {
        drawable *d = nullptr;
        // The drawable is kept between builds because each spec writes one coordinate. Specs of
        // the same name with other indexes complete the same points.
        r = find_or_add_drawable(g.subgraphs[i].node_points, spec.name.c_str(), &d);
        if (r)
            return r;
        d->colour = spec.fg;
        d->size = spec.size;  // no option sets it: the default marker of a data point
        const class_members members = members_of(frame.fields.data(), static_cast<int>(i));
        // Rows are matched to class members by position, so a changed member count discards them
        // all and starts again from the centre, 0.5 in each coordinate.
        if (d->rows != members.count)
            clear_drawable(*d);
        if (d->rows == 0) {
            d->values.reserve(static_cast<size_t>(members.count));
            for (int j = 0; j < members.count; j++)
                append_row(*d, {0.5f, 0.5f, 0.5f});
        }
        for (int j = 0; j < members.count; j++) {
            const int32_t record = members.items[j];
            std::vector<float> &row = d->values[static_cast<size_t>(j)];
            if (record < 0 || record >= length || row.size() <= static_cast<size_t>(spec.index))
                continue;
            // Row j belongs to the j-th member, not to record j: for members 4 and 17, rows 0 and
            // 1 take items 4 and 17 of the field.
            row[static_cast<size_t>(spec.index)] = numeric ? normalised(item_value(*field, record), min, max) : 0.0f;
        }
    }
    return 0;
}

int delete_node_points(root_handle, primitive_spec &spec, graphic_structure &g)
{
    // The whole drawable goes, with the coordinates of all axes, whichever axis the spec had set.
    for (subgraph &s : g.subgraphs)
        remove_drawable(s.node_points, spec.name.c_str());
    return 0;
}

// A set whose field is shorter than its type claims, or whose type code is
// no finite number in the int range, draws no curve.
int build_function_curve(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    primitive_spec *axis = sub_axis(g, "x", spec.index);
    if (!axis)
        return ERR_GENERAL;
    int type = TYPE_FLOAT, usage = USAGE_ANY;
    // Only the type and usage of the entry are checked here; the entry itself is fetched below,
    // for the fuzzy set functions.
    int r = get_entry_data(root, spec.field.c_str(), &type, &usage, nullptr, nullptr);
    if (r)
        return r;
    name_entry *set = nullptr;
    r = find_entry(root, spec.field.c_str(), &set);
    if (r)
        return r;
    std::string curve_name;
    // Curves are stored under the member part of the spec's path. delete_function_curve derives
    // the same key, so both must change together.
    r = path_member_name(spec.name.c_str(), curve_name);
    if (r)
        return r;
    const int set_type = fuzzy_set_type(set);
    layer_scale scale(root, g, *axis);
    for (subgraph &s : g.subgraphs) {
        if (spec.index != -1 && s.index != spec.index)
            continue;
        float min = 0, max = 0;
        r = scale.compute(s.layer, &min, &max);
        if (r)
            return r;
        // draw_curve divides by max - min, so an empty or NaN range has to stop here.
        if (!(max > min))
            return ERR_OUT_OF_RANGE;
        drawable *d = nullptr;
        // Not fresh_drawable, so that resize_points finds the old rows to reuse. A set of type 0
        // still gets a drawable, with no points in it.
        r = find_or_add_drawable(s.curves, curve_name.c_str(), &d);
        if (r)
            return r;
        d->colour = spec.fg;
        draw_curve(*d, set_type, set_type ? fuzzy_parameters(set) : nullptr, min, max);
    }
    return 0;
}

// The curve goes from the subgraphs the builder drew it into.
int delete_function_curve(root_handle, primitive_spec &spec, graphic_structure &g)
{
    if (spec.index >= 0 && static_cast<size_t>(spec.index) >= g.subgraphs.size())
        return ERR_OUT_OF_RANGE;
    std::string curve_name;
    int r = path_member_name(spec.name.c_str(), curve_name);
    if (r)
        return r;
    // Matches by the subgraph's own index, with -1 for all, just as the builder selects them.
    for (subgraph &s : g.subgraphs)
        if (spec.index == -1 || s.index == spec.index)
            remove_drawable(s.curves, curve_name.c_str());
    return 0;
}

int build_placement_matrix(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    data_frame frame;
    int r = open_data_frame(root, spec.field.c_str(), 0, frame);
    if (r)
        return r;
    if (spec.index < 0 || static_cast<size_t>(spec.index) >= g.subgraphs.size())
        return ERR_GENERAL;
    subgraph &s = g.subgraphs[static_cast<size_t>(spec.index)];
    float min = 0, max = 0;
    // Without a usable scale the call succeeds and draws nothing; a matrix from an earlier build
    // stays.
    if (compute_primitive_scale(root, g, spec, s.layer, &min, &max) != 0 || !(max > min))
        return 0;
    drawable *d = nullptr;
    r = fresh_drawable(s.matrices, spec.name.c_str(), &d);
    if (r)
        return r;
    // The foreground number serves as a switch here: any value but 0 selects ramp indexes, and the
    // drawable's colour records the choice as 1 or 0.
    const bool ramp = spec.fg != 0;
    d->colour = ramp ? 1 : 0;
    // The first field sets the number of rows. Longer fields are cut off there, and missing items
    // of shorter ones read as 0 and are scaled like real values.
    const int records = frame.count() > 0 ? field_length(*frame.fields[0]) : 0;
    // Rows are records and columns are fields, so three fields of 50 items make 50 rows of 3. The
    // full size is laid out first because the loop below fills it column by column.
    d->values.assign(static_cast<size_t>(records), std::vector<float>(static_cast<size_t>(frame.count()), 0.0f));
    d->rows = records;
    d->columns = records > 0 ? frame.count() : 0;
    for (int i = 0; i < frame.count(); i++)
        for (int j = 0; j < records; j++)
            d->values[static_cast<size_t>(j)][static_cast<size_t>(i)] =
                matrix_cell(normalised(item_value(*frame.fields[i], j), min, max), ramp);
    return 0;
}

int delete_placement_matrix(root_handle, primitive_spec &spec, graphic_structure &g)
{
    if (spec.index < 0 || static_cast<size_t>(spec.index) >= g.subgraphs.size())
        return ERR_SUBGRAPH_COUNT;
    remove_drawable(g.subgraphs[static_cast<size_t>(spec.index)].matrices, spec.name.c_str());
    return 0;
}

int build_vector_field(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    drawable *d = nullptr;
    // The drawable is made fresh before the source is opened, so a failure further down leaves an
    // empty vector field, not the previous one.
    int r = fresh_drawable(g.vector_fields, spec.name.c_str(), &d);
    if (r)
        return r;
    d->colour = spec.fg;
    data_frame frame;
    r = open_data_frame(root, spec.field.c_str(), 0, frame);
    if (r)
        return r;
    if (frame.count() != 6)
        return ERR_LENGTH_MISMATCH;
    const int records = field_length(*frame.fields[0]);
    const float *extras[3] = {};
    // The spec's text, min_text and max_text hold names of optional fields here, not a label or
    // bounds. They supply columns 6, 7 and 8, after the six fields of the frame.
    const std::string *extra_names[3] = {&spec.text, &spec.min_text, &spec.max_text};
    for (int e = 0; e < 3; e++) {
        r = vector_extra(root, *extra_names[e], records, &extras[e]);
        if (r)
            return r;
    }
    d->values.reserve(static_cast<size_t>(records));
    for (int i = 0; i < records; i++) {
        float cells[9];
        // The first field sets the number of vectors; a shorter one among the other five
        // contributes 0 past its end.
        for (int f = 0; f < 6; f++)
            cells[f] = item_value(*frame.fields[f], i);
        for (int e = 0; e < 3; e++)
            cells[6 + e] = extras[e] ? extras[e][i] : 0.0f;
        append_row(*d, {cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6], cells[7], cells[8]});
    }
    return 0;
}

int delete_vector_field(root_handle, primitive_spec &spec, graphic_structure &g)
{
    remove_drawable(g.vector_fields, spec.name.c_str());
    return 0;
}

}  // namespace ril
