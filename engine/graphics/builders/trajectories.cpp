// Trajectories: consecutive records traced through the neurons that their
// class data puts them in, on the structure's last layer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "graphics/builders/builder_tools.h"
#include "graphics/builders/primitive_builders.h"
#include "graphics/builders/primitive_scales.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"
#include "som/apply/classify.h"
#include "som/map/som_record.h"

namespace ril {
namespace {

// Field labels are cut to this many characters.
constexpr size_t label_length = 255;

// The primitive's text: the class data, then after one blank the offset frame.
void split_sources(const std::string &text, std::string &cldata, std::string &offsets)
{
    size_t start = 0;
    while (start < text.size() && is_c_space(text[start]))
        start++;
    const size_t blank = text.find(' ', start);
    cldata = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    offsets = blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

// The records of low .. high that some class of the class data holds,
// ascending: only they can have a neuron, and there are no more of them
// than the class data has members, however wide the range.
std::vector<int32_t> held_records(name_entry *const *classes, int count, int64_t low, int64_t high)
{
    std::vector<int32_t> records;
    for (int c = 0; c < count; c++) {
        const class_members members = members_of(classes, c);
        for (int k = 0; k < members.count; k++)
            if (members.items[k] >= low && members.items[k] <= high)
                records.push_back(members.items[k]);
    }
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    return records;
}

// A float cut toward zero into 64 bits (NaN 0, the extremes clamped).
int64_t cut_to_int64(double x)
{
    if (!(x == x))
        return 0;
    if (x <= -4e18)
        return static_cast<int64_t>(-4e18);
    if (x >= 4e18)
        return static_cast<int64_t>(4e18);
    return static_cast<int64_t>(x);
}

// The records' offsets within their neurons' cells: two numeric fields per
// map layer in frame O, used only where O has the field and the record.
struct offset_frame {
    data_frame frame;

    float at(int layer, int j, int32_t record) const
    {
        const int64_t f = 2 * static_cast<int64_t>(layer) + j;
        if (f < 0 || f >= frame.count())
            return 0;
        const name_entry *field = frame.fields[static_cast<size_t>(f)];
        if (!is_number_kind(field->type) || !field->data || record >= field->count)
            return 0;
        return item_float(field, record);
    }
};

// The label source: a field's values, or (type 0) the record numbers.
struct label_source {
    int type = TYPE_ANY;
    int count = 0;
    const void *data = nullptr;

    bool labels(int32_t record) const
    {
        return type == TYPE_ANY || ((type == TYPE_INT || type == TYPE_FLOAT || type == TYPE_STRING) && record < count);
    }
    std::string label(int32_t record) const;
};

std::string label_source::label(int32_t record) const
{
    char text[64];
    switch (type) {
    case TYPE_ANY:
        std::snprintf(text, sizeof text, "%d", record);
        return text;
    case TYPE_INT:
        std::snprintf(text, sizeof text, "%d", static_cast<const int32_t *>(data)[record]);
        return text;
    case TYPE_FLOAT:
        return format_fixed(text, sizeof text, static_cast<const float *>(data)[record], 6) < 0 ? std::string()
                                                                                              : std::string(text);
    default: {
        const char *value = static_cast<char *const *>(data)[record];
        std::string cut = value ? value : "";
        if (cut.size() > label_length)
            cut.resize(label_length);
        return cut;
    }
    }
}

// Labels the rows: the first, the last and each whose record lies at least
// the threshold past the first record, the threshold growing by the step
// after each label. A field labels only records inside it.
int label_rows(root_handle root, const primitive_spec &spec, int64_t first, const std::vector<int32_t> &records,
               drawable &d)
{
    label_source source;
    if (!spec.field.empty()) {
        int usage = USAGE_FIELD;
        void *data = nullptr;
        int r = get_entry_data(root, spec.field.c_str(), &source.type, &usage, &source.count, &data);
        if (r)
            return r;
        source.data = data;
        if (!data)
            source.count = 0;
    }
    d.labels.assign(records.size(), std::nullopt);
    int64_t threshold = 0;
    for (size_t k = 0; k < records.size(); k++) {
        const int32_t record = records[k];
        if (!source.labels(record))
            continue;
        if (k != 0 && k + 1 != records.size() && record - first < threshold)
            continue;
        d.labels[k] = source.label(record);
        threshold += spec.scaling;
    }
    return 0;
}

// The trajectory's points (after the offsets) and their records, in
// record order. 0 or the first failure's code.
int trace_records(root_handle root, const primitive_spec &spec, const graphic_structure &g, int64_t *first,
                  std::vector<point3> &points, std::vector<int32_t> &row_records)
{
    const double span = static_cast<double>(spec.max) - static_cast<double>(spec.min) + 1.0;
    if (!(span >= 1.0))
        return ERR_NO_TRAJECTORY;
    if (spec.text.empty())
        return ERR_GENERAL;
    std::string cldata, offsets_name;
    split_sources(spec.text, cldata, offsets_name);

    som_record *map = nullptr;
    int r = get_som_record(root, g.header.som_name, &map);
    if (r)
        return r;
    data_frame classes;
    r = read_frame_members(root, cldata.c_str(), USAGE_CLDATA, classes);
    if (r)
        return r;
    offset_frame offsets;
    if (!offsets_name.empty()) {
        r = open_data_frame(root, offsets_name.c_str(), 0, offsets.frame);
        if (r)
            return r;
    }

    // Records no class holds have no neuron: ask for the others alone.
    *first = cut_to_int64(spec.min);
    const int64_t last = *first + cut_to_int64(span) - 1;
    const std::vector<int32_t> records =
        held_records(classes.fields.data(), classes.count(), std::max<int64_t>(*first, 0), last);
    std::vector<int32_t> neurons(records.size(), -1);
    r = layer_neuron_of_records(root, g.header.som_name, cldata.c_str(), g.last_layer, records.data(),
                                static_cast<int32_t>(records.size()), neurons.data());
    if (r)
        return r;

    points.reserve(records.size());
    row_records.reserve(records.size());
    for (size_t q = 0; q < records.size(); q++) {
        const int32_t n = neurons[q];
        if (n < 0 || static_cast<size_t>(n) >= g.subgraphs.size())
            continue;
        const subgraph &s = g.subgraphs[static_cast<size_t>(n)];
        point3 p = {s.x, s.y, s.z};
        if (offsets.frame.count() > 0) {
            const float scale = per_side(0.5f, s.layer);
            for (int j = 0; j < 3 && j < map->map_dim; j++)
                (j == 0 ? p.x : j == 1 ? p.y : p.z) += offsets.at(s.layer, j, records[q]) * scale;
        }
        points.push_back(p);
        row_records.push_back(records[q]);
    }
    return 0;
}

// Rows := the points, written over the drawable's old rows so that a
// rebuild reuses their blocks; the labels are emptied, keeping their room.
void write_rows(drawable &d, const std::vector<point3> &points)
{
    std::vector<std::vector<float>> &rows = d.values;
    for (size_t k = 0; k < points.size(); k++) {
        const point3 &p = points[k];
        if (k < rows.size())
            rows[k].assign({p.x, p.y, p.z});
        else
            rows.push_back({p.x, p.y, p.z});
    }
    rows.resize(points.size());
    d.rows = static_cast<int32_t>(points.size());
    d.columns = points.empty() ? 0 : 3;
    d.labels.clear();
}

}  // namespace

int build_trajectory(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    drawable *d = nullptr;
    int r = find_or_add_drawable(g.trajectories, spec.name.c_str(), &d);
    if (r)
        return r;
    d->colour = spec.fg;
    int64_t first = 0;
    std::vector<point3> points;
    std::vector<int32_t> row_records;
    r = trace_records(root, spec, g, &first, points, row_records);
    if (r) {
        clear_drawable(*d);
        return r;
    }
    write_rows(*d, points);
    if (spec.scaling > 0 && !row_records.empty())
        return label_rows(root, spec, first, row_records, *d);
    return 0;
}

}  // namespace ril
