// Agglomerative clustering.
//
// Clusters live in slots: slot s starts as record s, a merge keeps the
// lower slot and drops the higher, so the active slots stay in position
// order and the record distance table serves, row for row, as the table
// of the active clusters.
#include "methods/clustering/hierarchical_merge.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>

#include <algorithm>

namespace ril {

float merged_distance(merge_rule rule, float dkl, float dkr, float dlr, int nk, int nl, int nr)
{
    const float fk = static_cast<float>(nk), fl = static_cast<float>(nl), fr = static_cast<float>(nr);
    switch (rule) {
    case merge_rule::single_link:
        return (dkl + dkr - fabsf(dkl - dkr)) / 2.0f;
    case merge_rule::complete_link:
        return (dkl + dkr + fabsf(dkl - dkr)) / 2.0f;
    case merge_rule::average_link:
        return fl / (fl + fr) * dkl + fr / (fl + fr) * dkr;
    case merge_rule::centroid:
        return fl / (fl + fr) * dkl + fr / (fl + fr) * dkr - fl * fr / ((fl + fr) * (fl + fr)) * dlr;
    case merge_rule::median:
        return (dkl + dkr) / 2.0f - dlr / 4.0f;
    case merge_rule::minimum_variance:
        return ((fk + fl) * dkl + (fk + fr) * dkr - fk * dlr) / (fk + fl + fr);
    }
    return dkl;
}

namespace {

bool updates_squares(merge_rule rule)
{
    return rule == merge_rule::centroid || rule == merge_rule::median || rule == merge_rule::minimum_variance;
}

// The centroid, median and minimum-variance updates hold for squared
// Euclidean distances: the table takes the squares, scaled by a power of
// two that keeps the largest at most 1 (a float square beyond 1.8e19 would
// overflow; a power of two changes no comparison and no update's rounding).
void square_table(distance_table &table)
{
    float largest = 0.0f;
    for (float v : table)
        largest = v > largest ? v : largest;
    int exponent = 0;
    if (largest < INFINITY)
        frexpf(largest, &exponent);
    const float scale = ldexpf(1.0f, -exponent);
    for (float &v : table) {
        const float scaled = v * scale;
        v = scaled * scaled;
    }
}

struct merge_state {
    distance_table &table;
    std::vector<int32_t> active;    // slots in position order
    std::vector<int32_t> node_of;   // per slot: its cluster's tree node
    std::vector<float> row_min;     // per slot: the first smallest of its row
    std::vector<int32_t> row_arg;   // per slot: that column's slot

    float d(int32_t a, int32_t b) const { return table_distance(table, a, b); }
};

// The first smallest distance of the row of the slot at position p.
void scan_row(merge_state &s, size_t p)
{
    const int32_t row = s.active[p];
    const float *values = &s.table[triangle_index(row, 0)];
    float best = values[s.active[0]];
    int32_t arg = s.active[0];
    for (size_t q = 1; q < p; q++) {
        const int32_t column = s.active[q];
        if (values[column] < best) {
            best = values[column];
            arg = column;
        }
    }
    s.row_min[static_cast<size_t>(row)] = best;
    s.row_arg[static_cast<size_t>(row)] = arg;
}

// Row and column of the first strictly smallest distance, rows 1 .. h.
void closest_pair(const merge_state &s, int32_t *l, int32_t *r)
{
    int32_t row = s.active[1];
    for (size_t p = 2; p < s.active.size(); p++) {
        const int32_t candidate = s.active[p];
        if (s.row_min[static_cast<size_t>(candidate)] < s.row_min[static_cast<size_t>(row)])
            row = candidate;
    }
    *r = row;
    *l = s.row_arg[static_cast<size_t>(row)];
}

// Row minima after slot l took the merged distances and slot r left.
void refresh_minima(merge_state &s, int32_t l, int32_t r, size_t position_of_l)
{
    if (position_of_l > 0)
        scan_row(s, position_of_l);
    for (size_t p = position_of_l + 1; p < s.active.size(); p++) {
        const int32_t k = s.active[p];
        const int32_t arg = s.row_arg[static_cast<size_t>(k)];
        if (arg == l || arg == r) {
            scan_row(s, p);
            continue;
        }
        // Only column l changed: it wins when smaller, or equal and further left.
        const float v = s.d(k, l);
        const float best = s.row_min[static_cast<size_t>(k)];
        if (v < best || (v == best && l < arg)) {
            s.row_min[static_cast<size_t>(k)] = v;
            s.row_arg[static_cast<size_t>(k)] = l;
        }
    }
}

}  // namespace

void merge_tree(const float_matrix &x, int records, int fields, merge_rule rule, distance_table &table,
                cluster_tree &tree)
{
    tree.fields = fields;
    tree.nodes.assign(static_cast<size_t>(records), tree_node{});
    tree.nodes.reserve(2 * static_cast<size_t>(records));
    tree.centroids.assign(2 * static_cast<size_t>(records) * static_cast<size_t>(fields), 0.0f);
    if (updates_squares(rule))
        square_table(table);
    merge_state s{table, {}, {}, {}, {}};
    s.active.resize(static_cast<size_t>(records));
    s.node_of.resize(static_cast<size_t>(records));
    s.row_min.assign(static_cast<size_t>(records), 0.0f);
    s.row_arg.assign(static_cast<size_t>(records), 0);
    for (int i = 0; i < records; i++) {
        tree.nodes[static_cast<size_t>(i)].count = 1;
        std::copy(x[i], x[i] + fields, tree.centroid(i));
        s.active[static_cast<size_t>(i)] = i;
        s.node_of[static_cast<size_t>(i)] = i;
    }
    for (size_t p = 1; p < s.active.size(); p++)
        scan_row(s, p);

    while (s.active.size() > 1) {
        int32_t l = 0, r = 0;
        closest_pair(s, &l, &r);
        const tree_node &left = tree.nodes[static_cast<size_t>(s.node_of[static_cast<size_t>(l)])];
        const tree_node &right = tree.nodes[static_cast<size_t>(s.node_of[static_cast<size_t>(r)])];
        const int nl = left.count, nr = right.count;
        const float dlr = s.d(l, r);
        for (int32_t k : s.active) {
            if (k == l || k == r)
                continue;
            const int nk = tree.nodes[static_cast<size_t>(s.node_of[static_cast<size_t>(k)])].count;
            const float v = merged_distance(rule, s.d(k, l), s.d(k, r), dlr, nk, nl, nr);
            s.table[k > l ? triangle_index(k, l) : triangle_index(l, k)] = v;
        }
        tree_node merged;
        merged.left = s.node_of[static_cast<size_t>(l)];
        merged.right = s.node_of[static_cast<size_t>(r)];
        merged.count = nl + nr;
        const int32_t index = static_cast<int32_t>(tree.nodes.size());
        tree.nodes.push_back(merged);
        const float *cl = tree.centroid(merged.left), *cr = tree.centroid(merged.right);
        float *c = tree.centroid(index);
        for (int f = 0; f < fields; f++)
            c[f] = (cl[f] + cr[f]) / 2.0f;
        s.node_of[static_cast<size_t>(l)] = index;
        const auto at_l = std::lower_bound(s.active.begin(), s.active.end(), l);
        const size_t position_of_l = static_cast<size_t>(at_l - s.active.begin());
        s.active.erase(std::lower_bound(s.active.begin(), s.active.end(), r));
        refresh_minima(s, l, r, position_of_l);
    }
    tree.root = records > 0 ? s.node_of[static_cast<size_t>(s.active[0])] : -1;
    place_leaves(tree);
}

}  // namespace ril
