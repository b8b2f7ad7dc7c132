// gr2fr, cutarcs -vdata v -edata e -dout frame
// arclength -vdata v -edata e -fout v -dout frame [-val -3]
// Every check comes before anything is written. Float coordinates and grey
// values are truncated toward zero and held within 32 bits, so sums of
// spans stay within 64 bits; a result longer than a field can hold is -2.
#include "image/analysis/graph_words.h"

#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <vector>

#include "data/frames/data_frame.h"
#include "image/core/analysis_entries.h"
#include "image/core/integer_part.h"
#include "image/analysis/region_measures.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"

namespace ril {
namespace {

// Turns a vertex frame and an edge frame into pixels, a filtered edge list or a length histogram.
// Each command first calls read_graph, which checks both frames and copies them into this struct;
// from then on vertices are addressed by the indices held in begin and end. Since read_graph has
// compared every index with the vertex count, the commands use them without another test. Results
// are built in local vectors and then inserted field by field into a new frame.
struct graph {
    std::vector<int64_t> x, y, label;  // per vertex
    std::vector<int32_t> begin, end;   // per edge
};

enum class label_kind { none, int_or_float, int_only };

int64_t item_value(const name_entry *field, int i)
{
    // A float 2.9 gives 2 and 3e10 is held at 2147483647. Other types are read as int32_t, so the
    // caller must have checked the field's type.
    if (field->type == TYPE_FLOAT) {
        int64_t v = integer_part(static_cast<const float *>(field->data)[i]);
        return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
    }
    return static_cast<const int32_t *>(field->data)[i];
}

// Fields are taken by position, and fields beyond those needed are ignored. vertex_fields must be
// at least 3 whenever labels is not none, because v[2] is then read.
int read_graph(root_handle root, const command_args &a, int vertex_fields, label_kind labels, graph &g)
{
    data_frame vdata, edata;  // any frames: their fields are checked here
    int rc = read_frame_members(root, a.text("-vdata"), 0, vdata);
    if (rc == 0)
        rc = read_frame_members(root, a.text("-edata"), 0, edata);
    if (rc != 0)
        return rc;
    // Must precede the type checks, which index the field arrays directly.
    if (vdata.count() < vertex_fields || edata.count() < 2)
        return -118;
    name_entry *const *v = vdata.data();
    name_entry *const *e = edata.data();
    if (!is_number_kind(v[0]->type) || !is_number_kind(v[1]->type) || e[0]->type != TYPE_INT ||
        e[1]->type != TYPE_INT)
        return ERR_DATA_TYPES;
    if (labels == label_kind::int_or_float && !is_number_kind(v[2]->type))
        return ERR_DATA_TYPES;
    if (labels == label_kind::int_only && v[2]->type != TYPE_INT)
        return ERR_DATA_TYPES;
    // The first vertex field sets the vertex count that the other fields and the edge indices are
    // held to.
    const int n = v[0]->count;
    if (v[1]->count != n || (labels != label_kind::none && v[2]->count != n) || e[1]->count != e[0]->count)
        return ERR_LENGTH_MISMATCH;
    const int edges = e[0]->count;
    const int32_t *b = static_cast<const int32_t *>(e[0]->data);
    const int32_t *d = static_cast<const int32_t *>(e[1]->data);
    // With no vertices n is 0, so a single edge is enough to fail here.
    for (int i = 0; i < edges; ++i)
        if (b[i] < 0 || b[i] >= n || d[i] < 0 || d[i] >= n)
            return ERR_CORRUPTED_FILE;
    g.begin.assign(b, b + edges);
    g.end.assign(d, d + edges);
    for (int i = 0; i < n; ++i) {
        g.x.push_back(item_value(v[0], i));
        g.y.push_back(item_value(v[1], i));
        // Without labels each vertex gets 0, keeping the three vertex vectors equally long.
        g.label.push_back(labels == label_kind::none ? 0 : item_value(v[2], i));
    }
    return 0;
}

// One rasterised edge, along its longer axis.
void rasterise(int64_t x0, int64_t y0, int64_t g0, int64_t x1, int64_t y1, int64_t g1, std::vector<int32_t> &px,
               std::vector<int32_t> &py, std::vector<int32_t> &pg)
{
    const int64_t dx = x1 - x0, dy = y1 - y0, dg = g1 - g0;
    // Equal spans count as along y. So along_x implies a nonzero dx, and steps can be 0 just in
    // the other branch, where the divisions are guarded.
    const bool along_x = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy);
    const int64_t steps = along_x ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    const int64_t direction = (along_x ? dx : dy) < 0 ? -1 : 1;
    const double main_span = static_cast<double>(along_x ? dx : dy);
    // Both ends are included, giving steps + 1 points. From (0,0) to (4,2) the y values before
    // truncation are 0.5, 1.0, 1.5, 2.0 and 2.5, so the points are (0,0), (1,1), (2,1), (3,2) and
    // (4,2).
    for (int64_t s = 0; s <= steps; ++s) {
        const double moved = static_cast<double>(s * direction);  // x - x0, or y - y0
        int64_t x = x0 + s * direction, y = y0 + s * direction, grey = g0;
        if (along_x)
            y = integer_part(static_cast<double>(y0) + 0.5 + moved * static_cast<double>(dy) / main_span);
        else if (steps > 0)
            x = integer_part(static_cast<double>(x0) + 0.5 + moved * static_cast<double>(dx) / main_span);
        // Grey has no half added: from 10 to 20 in four steps it runs 10, 12, 15, 17, 20. An edge
        // whose ends coincide keeps g0.
        if (steps > 0)
            grey = integer_part(static_cast<double>(g0) + moved * static_cast<double>(dg) / main_span);
        px.push_back(static_cast<int32_t>(x));
        py.push_back(static_cast<int32_t>(y));
        pg.push_back(static_cast<int32_t>(grey));
    }
}

// Inputs lie within 32 bits, so the difference is at most 2^32 - 1 and cannot overflow.
uint64_t span(int64_t a, int64_t b) { return static_cast<uint64_t>(a > b ? a - b : b - a); }

// The values -3 to -1 are conditions, so labels with those numbers cannot be picked by value. With
// val 5, an edge between labels 5 and 5 passes and one between 5 and 6 does not.
bool labels_selected(int32_t val, int64_t a, int64_t b)
{
    switch (val) {
    case -3:
        return true;
    case -2:
        return a == b;
    case -1:
        return a != b;
    default:
        return a == val && b == val;
    }
}

}  // namespace

int cmd_gr2fr(const module_call &call, const command_args &a)
{
    graph g;
    int rc = read_graph(call.root, a, 3, label_kind::int_or_float, g);
    if (rc != 0)
        return rc;
    uint64_t points = g.x.size();
    for (size_t i = 0; i < g.begin.size(); ++i) {
        const size_t b = static_cast<size_t>(g.begin[i]), e = static_cast<size_t>(g.end[i]);
        // Must match the steps + 1 points that rasterise appends, since the total is both checked
        // against the limit and reserved.
        points += std::max(span(g.x[b], g.x[e]), span(g.y[b], g.y[e])) + 1;
    }
    if (points > static_cast<uint64_t>(INT32_MAX))
        return ERR_NO_MEMORY;
    std::vector<int32_t> px, py, pg;
    px.reserve(points);
    py.reserve(points);
    pg.reserve(points);
    for (size_t i = 0; i < g.begin.size(); ++i) {
        const size_t b = static_cast<size_t>(g.begin[i]), e = static_cast<size_t>(g.end[i]);
        rasterise(g.x[b], g.y[b], g.label[b], g.x[e], g.y[e], g.label[e], px, py, pg);
    }
    // Vertices follow the edge points, so one without any edge still appears in the result.
    for (size_t i = 0; i < g.x.size(); ++i) {
        px.push_back(static_cast<int32_t>(g.x[i]));
        py.push_back(static_cast<int32_t>(g.y[i]));
        pg.push_back(static_cast<int32_t>(g.label[i]));
    }
    const char *frame = a.text("-dout");
    if ((rc = create_data_frame(call.root, frame)) != 0 ||
        (rc = insert_int_field(call.root, frame, "x", px.data(), px.size())) != 0 ||
        (rc = insert_int_field(call.root, frame, "y", py.data(), py.size())) != 0)
        return rc;
    return insert_int_field(call.root, frame, "gray", pg.data(), pg.size());
}

int cmd_cutarcs(const module_call &call, const command_args &a)
{
    graph g;
    int rc = read_graph(call.root, a, 3, label_kind::int_only, g);
    if (rc != 0)
        return rc;
    // Kept edges stay in input order and keep their vertex indices, so they still refer to the
    // unchanged vertex frame. With labels 7, 7, 9, edge (0,1) is kept and (1,2) dropped.
    std::vector<int32_t> kept_begin, kept_end;
    for (size_t i = 0; i < g.begin.size(); ++i)
        if (g.label[static_cast<size_t>(g.begin[i])] == g.label[static_cast<size_t>(g.end[i])]) {
            kept_begin.push_back(g.begin[i]);
            kept_end.push_back(g.end[i]);
        }
    const char *frame = a.text("-dout");
    if ((rc = create_data_frame(call.root, frame)) != 0 ||
        (rc = insert_int_field(call.root, frame, "bgn", kept_begin.data(), kept_begin.size())) != 0)
        return rc;
    return insert_int_field(call.root, frame, "end", kept_end.data(), kept_end.size());
}

int cmd_arclength(const module_call &call, const command_args &a)
{
    const int32_t val = a.integer("-val");
    // At -3 no label is consulted, so a vertex frame with just x and y is accepted.
    const bool by_label = val != -3;
    graph g;
    int rc = read_graph(call.root, a, by_label ? 3 : 2, by_label ? label_kind::int_only : label_kind::none, g);
    if (rc != 0)
        return rc;
    // With no edges a val below -3 is not refused; it ends in the message below.
    if (!g.begin.empty() && val < -3)
        return ERR_BAD_PARAMETERS;
    std::vector<uint64_t> lengths(g.begin.size());
    uint64_t longest = 0;
    for (size_t i = 0; i < g.begin.size(); ++i) {
        const size_t b = static_cast<size_t>(g.begin[i]), e = static_cast<size_t>(g.end[i]);
        const double dx = static_cast<double>(g.x[b] - g.x[e]), dy = static_cast<double>(g.y[b] - g.y[e]);
        // Lengths are cut to whole numbers: (0,0) to (3,4) gives 5, and (0,0) to (1,1) gives 1.
        lengths[i] = static_cast<uint64_t>(integer_part(sqrt(dx * dx + dy * dy)));
        // Taken over all edges, selected or not, so the vector's length does not depend on val.
        longest = std::max(longest, lengths[i]);
    }
    uint64_t counted = 0;
    for (size_t i = 0; i < g.begin.size(); ++i)
        if (labels_selected(val, g.label[static_cast<size_t>(g.begin[i])], g.label[static_cast<size_t>(g.end[i])]))
            ++counted;
    // Leaves before anything is created and also keeps the division by counted from meeting 0.
    if (counted == 0) {
        msg_fprintf(stdout, "No arcs satisfy condition (parameter val)");
        return 0;
    }
    float *bins = nullptr;
    if ((rc = new_float_vector(longest + 1, &bins)) != 0)
        return rc;
    std::vector<uint64_t> counts(longest + 1, 0);  // floats would stop counting at 2^24
    for (size_t i = 0; i < g.begin.size(); ++i)
        if (labels_selected(val, g.label[static_cast<size_t>(g.begin[i])], g.label[static_cast<size_t>(g.end[i])]))
            ++counts[lengths[i]];
    std::vector<histogram_bin> nonempty;
    for (uint64_t l = 0; l <= longest; ++l)
        if (counts[l] != 0) {
            // Lengths 1, 5 and 5 give bins[1] = 1/3 and bins[5] = 2/3 in a vector of six. Bins
            // without a count are not assigned here and are left out of the moments.
            bins[l] = static_cast<float>(static_cast<double>(counts[l]) / static_cast<double>(counted));
            nonempty.push_back({static_cast<double>(l), bins[l]});
        }
    double moments[moment_count];
    hist_moments(nonempty.data(), nonempty.size(), moments);
    const char *frame = a.text("-dout");
    if ((rc = create_data_frame(call.root, frame)) != 0)
        return rc;
    for (int m = 0; m < moment_count; ++m) {
        const float value = static_cast<float>(moments[m]);
        if ((rc = insert_float_field(call.root, frame, moment_names[m], &value, 1)) != 0)
            return rc;
    }
    return insert_float_vector(call.root, a.text("-fout"), bins, longest + 1);
}

}  // namespace ril
