// Nearest neighbours by selection: per centre, one pass keeps the k nearest
// candidates in a bounded heap, and only those are sorted.
#include "image/points/nearest_neighbours.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "data/frames/class_access.h"
#include "image/core/analysis_entries.h"
#include "image/blobs/blob_points.h"
#include "image/core/im_results.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/memory_limit.h"
#include "ril.h"

namespace ril {
namespace {

constexpr float pi_f = 3.14159265358979323846f;

// The selection compares squared distances (no root or angle for the many
// candidates that are not kept); ties rank by point number.
struct candidate {
    float square;
    int32_t index;
};

bool nearer(const candidate &a, const candidate &b)
{
    return a.square < b.square || (a.square == b.square && a.index < b.index);
}

// A candidate seen from centre c. The centre itself, points with frame 2 or
// more, and points whose distance is not finite (a NaN coordinate would break
// the ordering the selection needs) rank as excluded: after every real
// neighbour, among themselves by point number.
candidate candidate_of(const float *x, const float *y, const int32_t *frame, int64_t c, int64_t i)
{
    const int32_t index = static_cast<int32_t>(i);
    if (i == c || frame[i] >= 2)
        return {std::numeric_limits<float>::infinity(), index};
    const float dx = x[i] - x[c], dy = y[i] - y[c];
    const float square = dx * dx + dy * dy;
    if (!(square < std::numeric_limits<float>::infinity()))
        return {std::numeric_limits<float>::infinity(), index};
    return {square, index};
}

}  // namespace

neighbour_table nearest_neighbours(const float *x, const float *y, const int32_t *frame, int64_t count, int32_t k)
{
    neighbour_table t;
    t.count = count;
    t.k = k > 0 ? k : 0;
    const size_t cells = static_cast<size_t>(count) * static_cast<size_t>(t.k);
    t.index.assign(cells, 0);
    t.angle.assign(cells, 0);
    t.dist.assign(cells, 0);
    if (t.k == 0)
        return t;
    const size_t ranked = static_cast<size_t>(std::min<int64_t>(t.k, count));
    // The `ranked` nearest so far, as a heap whose top is the farthest of them:
    // one comparison turns most candidates away.
    std::vector<candidate> best;
    best.reserve(ranked);
    for (int64_t c = 0; c < count; c++) {
        best.clear();
        for (int64_t i = 0; i < count; i++) {
            const candidate n = candidate_of(x, y, frame, c, i);
            if (best.size() < ranked) {
                best.push_back(n);
                std::push_heap(best.begin(), best.end(), nearer);
            } else if (nearer(n, best.front())) {
                std::pop_heap(best.begin(), best.end(), nearer);
                best.back() = n;
                std::push_heap(best.begin(), best.end(), nearer);
            }
        }
        std::sort_heap(best.begin(), best.end(), nearer);
        for (int32_t r = 1; r <= t.k; r++) {
            const size_t at = t.at(c, r);
            t.index[at] = static_cast<int32_t>(c);
            t.angle[at] = 0;
            t.dist[at] = excluded_distance;
            if (static_cast<size_t>(r) > ranked)
                continue;
            const candidate &n = best[static_cast<size_t>(r - 1)];
            t.index[at] = n.index;
            if (n.square == std::numeric_limits<float>::infinity())
                continue;
            const float dx = x[n.index] - x[c], dy = y[n.index] - y[c];
            float angle = std::atan2(dy, dx);
            if (angle < 0)
                angle += pi_f;
            t.angle[at] = angle;
            t.dist[at] = std::sqrt(n.square);
        }
    }
    return t;
}

std::vector<int32_t> neighbour_chain(const neighbour_table &table, int32_t c, int32_t length)
{
    std::vector<int32_t> chain;
    if (length <= 0)
        return chain;
    chain.push_back(c);
    while (static_cast<int32_t>(chain.size()) < length) {
        const int32_t here = chain.back();
        int32_t next = table.index[table.at(here, 1)];
        if (chain.size() >= 2 && next == chain[chain.size() - 2] && table.k >= 2)
            next = table.index[table.at(here, 2)];
        chain.push_back(next);
    }
    return chain;
}

int32_t neighbour_families(int32_t flags)
{
    int32_t on = flags;
    if (on & (nn_cumangle | nn_contangle))
        on |= nn_index | nn_angle;
    if (on & (nn_cumdist | nn_contdist))
        on |= nn_index | nn_dist;
    return on;
}

namespace {

const char *const neighbour_flags[] = {"-index", "-angle", "-cumangle", "-contangle", "-dist", "-cumdist", "-contdist"};

// One family's k fields: value(c, t) for rank t = 1 .. k.
template <class T, class Value>
int add_family(root_handle root, const char *dout, const char *stem, const neighbour_table &t, Value value)
{
    std::vector<T> column(static_cast<size_t>(t.count));
    for (int32_t r = 1; r <= t.k; r++) {
        for (int64_t c = 0; c < t.count; c++)
            column[static_cast<size_t>(c)] = value(c, r);
        const std::string name = stem + std::to_string(r);
        int rc;
        if constexpr (std::is_same_v<T, int32_t>)
            rc = insert_int_field(root, dout, name.c_str(), column.data(), column.size());
        else
            rc = insert_float_field(root, dout, name.c_str(), column.data(), column.size());
        if (rc != 0)
            return rc;
    }
    return 0;
}

// For every point c and rank r, at t.at(c, r): the sum of `values` (angle
// or dist) over ranks 1 .. r, or along the chain, of values[rank 1] over
// its first r points. Each point's sums run once up to k, added in the
// order of a single sum (the chain of r points begins that of r + 1), so a
// large -k costs k steps per point, not k squared.
enum class sum_over { ranks, chain };

std::vector<float> running_sums(const neighbour_table &t, const std::vector<float> &values, sum_over over)
{
    std::vector<float> sums(values.size());
    std::vector<int32_t> chain;
    for (int64_t c = 0; c < t.count; c++) {
        if (over == sum_over::chain)
            chain = neighbour_chain(t, static_cast<int32_t>(c), t.k);
        float sum = 0;
        for (int32_t r = 1; r <= t.k; r++) {
            sum += over == sum_over::chain ? values[t.at(chain[static_cast<size_t>(r - 1)], 1)] : values[t.at(c, r)];
            sums[t.at(c, r)] = sum;
        }
    }
    return sums;
}

}  // namespace

int cmd_imnearestneighbour(const module_call &call, const command_args &a)
{
    const char *d = a.text("-d");
    const std::string px = member_path(d, "x"), py = member_path(d, "y"), pf = member_path(d, "frame");
    int nx = 0, ny = 0, nf = 0;
    void *xd = nullptr, *yd = nullptr, *fd = nullptr;
    int type = TYPE_FLOAT, usage = USAGE_FIELD;
    int rc = get_entry_data(call.root, px.c_str(), &type, &usage, &nx, &xd);
    if (rc != 0)
        return rc;
    type = TYPE_FLOAT;
    usage = USAGE_FIELD;
    if ((rc = get_entry_data(call.root, py.c_str(), &type, &usage, &ny, &yd)) != 0)
        return rc;
    type = TYPE_INT;
    usage = USAGE_FIELD;
    if ((rc = get_entry_data(call.root, pf.c_str(), &type, &usage, &nf, &fd)) != 0)
        return rc;
    if (nx != nf || ny != nf)
        return ERR_LENGTH_MISMATCH;

    // Per rank: three values per point in the table and one in the running
    // sums of a family, and up to seven fields of one value per point.
    const double ranks = a.integer("-k") > 0 ? a.integer("-k") : 0;
    if (!request_fits(ranks, 16.0 * nf + 7 * (field_entry_bytes + 4.0 * nf)))
        return ERR_NO_MEMORY;
    const char *dout = a.text("-dout");
    if ((rc = use_or_make_frame(call.root, dout)) != 0)
        return rc;
    const int32_t on = neighbour_families(feature_mask(a, neighbour_flags, 7));
    const neighbour_table t =
        nearest_neighbours(static_cast<const float *>(xd), static_cast<const float *>(yd),
                           static_cast<const int32_t *>(fd), nf, a.integer("-k"));
    const root_handle root = call.root;
    if ((on & nn_index) &&
        (rc = add_family<int32_t>(root, dout, "index", t, [&](int64_t c, int32_t r) { return t.index[t.at(c, r)]; })) != 0)
        return rc;
    if ((on & nn_angle) &&
        (rc = add_family<float>(root, dout, "angle", t, [&](int64_t c, int32_t r) { return t.angle[t.at(c, r)]; })) != 0)
        return rc;
    if (on & nn_cumangle) {
        const std::vector<float> sums = running_sums(t, t.angle, sum_over::ranks);
        if ((rc = add_family<float>(root, dout, "cumangle", t, [&](int64_t c, int32_t r) {
                 return sums[t.at(c, r)] / static_cast<float>(r);
             })) != 0)
            return rc;
    }
    if (on & nn_contangle) {
        const std::vector<float> sums = running_sums(t, t.angle, sum_over::chain);
        if ((rc = add_family<float>(root, dout, "contangle", t, [&](int64_t c, int32_t r) {
                 return sums[t.at(c, r)] / static_cast<float>(r);
             })) != 0)
            return rc;
    }
    if ((on & nn_dist) &&
        (rc = add_family<float>(root, dout, "dist", t, [&](int64_t c, int32_t r) { return t.dist[t.at(c, r)]; })) != 0)
        return rc;
    if (on & nn_cumdist) {
        const std::vector<float> sums = running_sums(t, t.dist, sum_over::ranks);
        if ((rc = add_family<float>(root, dout, "cumdist", t, [&](int64_t c, int32_t r) { return sums[t.at(c, r)]; })) != 0)
            return rc;
    }
    if (on & nn_contdist) {
        const std::vector<float> sums = running_sums(t, t.dist, sum_over::chain);
        if ((rc = add_family<float>(root, dout, "contdist", t, [&](int64_t c, int32_t r) { return sums[t.at(c, r)]; })) != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
