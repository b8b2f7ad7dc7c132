// Time warping: cost table, path and diagonal deviation.
#include "image/time_warp.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace ril {
namespace {

// The tables of a long alignment run to tens of megabytes that are written
// once, cell after cell: in 2 MB pages where the system offers them, the
// first touch of the table costs a few dozen page faults instead of
// thousands (which otherwise take more time than the alignment itself).
struct free_block {
    void operator()(void *block) const { free(block); }
};
using table_block = std::unique_ptr<void, free_block>;

table_block large_block(size_t bytes)
{
    constexpr size_t huge_page = size_t{1} << 21;
    if (bytes < huge_page)
        return table_block(malloc(bytes));
    void *block = nullptr;
    if (posix_memalign(&block, huge_page, (bytes + huge_page - 1) / huge_page * huge_page) != 0)
        return table_block();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return table_block(block);
}

double distance(const warp_point &u, const warp_point &v)
{
    const double dx = u.x - v.x;
    const double dy = u.y - v.y;
    return sqrt(dx * dx + dy * dy);
}

// Walks the move table back from (n, m) to (0, 0); moves come out backwards.
void read_path(const uint8_t *move, size_t row, int32_t n, int32_t m, warp_path &path)
{
    int32_t j = n, k = m;
    while (j > 0 || k > 0) {
        const uint8_t code = move[static_cast<size_t>(j) + static_cast<size_t>(k) * row];
        path.moves.push_back(code);
        path.a.push_back(std::max(j - 1, 0));
        path.b.push_back(std::max(k - 1, 0));
        if (code == warp_step) {
            j--, k--;
            path.steps++;
        } else if (code == warp_insert) {
            j--;
            path.inserts++;
        } else {
            k--;
            path.deletes++;
        }
    }
    std::reverse(path.moves.begin(), path.moves.end());
    std::reverse(path.a.begin(), path.a.end());
    std::reverse(path.b.begin(), path.b.end());
}

}  // namespace

int series_points(const float *a, int32_t n, const float *b, int32_t m, warp_points &p, warp_points &q)
{
    if (n < 2 || m < 2)
        return ERR_BAD_PARAMETERS;
    double lo = a[0], hi = a[0];
    for (int32_t i = 0; i < n; i++)
        lo = std::min(lo, static_cast<double>(a[i])), hi = std::max(hi, static_cast<double>(a[i]));
    for (int32_t k = 0; k < m; k++)
        lo = std::min(lo, static_cast<double>(b[k])), hi = std::max(hi, static_cast<double>(b[k]));
    if (!(hi > lo))
        return ERR_BAD_PARAMETERS;
    const double range = hi - lo;
    auto scale = [&](const float *v, int32_t count, warp_points &out) {
        out.resize(static_cast<size_t>(count) + 1);
        const double last = count - 1;
        for (int32_t i = 0; i < count; i++)
            out[static_cast<size_t>(i)] = {i / last, (v[i] - lo) / range};
        out[static_cast<size_t>(count)] = {count / last, warp_past_end};
    };
    scale(a, n, p);
    scale(b, m, q);
    return 0;
}

void curve_points(const float *x, const float *y, int32_t n, warp_points &p)
{
    p.resize(static_cast<size_t>(n) + 1);
    for (int32_t i = 0; i < n; i++)
        p[static_cast<size_t>(i)] = {x[i], y[i]};
    p[static_cast<size_t>(n)] = {n > 0 ? static_cast<double>(x[n - 1]) : 0.0, warp_past_end};
}

int align_points(const warp_points &p, const warp_points &q, warp_path &path)
{
    path = warp_path{};
    const int32_t n = static_cast<int32_t>(p.size()) - 1;
    const int32_t m = static_cast<int32_t>(q.size()) - 1;
    if (n < 0 || m < 0)
        return ERR_BAD_PARAMETERS;
    const size_t row = static_cast<size_t>(n) + 1;
    const size_t columns = static_cast<size_t>(m) + 1;
    // Five bytes a cell: the product is taken in 64 bits and checked, so a
    // long pair of series never wraps into a short allocation.
    if (row > SIZE_MAX / columns || row * columns > SIZE_MAX / 8)
        return ERR_NO_MEMORY;
    const size_t cells = row * columns;
    // One block: the floats first, then the move bytes.
    const table_block tables = large_block(cells * (sizeof(float) + 1));
    if (!tables)
        return ERR_NO_MEMORY;
    float *const cost = static_cast<float *>(tables.get());
    uint8_t *const move = static_cast<uint8_t *>(tables.get()) + cells * sizeof(float);

    cost[0] = 0;
    move[0] = warp_start;
    for (int32_t j = 1; j <= n; j++) {
        cost[static_cast<size_t>(j)] = static_cast<float>(distance(p[static_cast<size_t>(j - 1)], q[0]));
        move[static_cast<size_t>(j)] = warp_insert;
    }
    for (int32_t k = 1; k <= m; k++) {
        cost[static_cast<size_t>(k) * row] = static_cast<float>(distance(q[static_cast<size_t>(k - 1)], p[0]));
        move[static_cast<size_t>(k) * row] = warp_delete;
    }
    // Every cell needs only its left, lower and diagonal neighbours, so the
    // table is filled along its rows in memory order (k outer, j inner)
    // with the same values as j outer; a stride of a whole row per cell
    // misses the cache on every step. Each row's distances to q[k] are taken
    // once: the next row reads them as its "lower" and diagonal distances.
    // The moves from the row below do not depend on the cell before, so
    // they are summed in a loop of their own; only the "insert" sum waits
    // on the cell before.
    std::vector<double> below(row), here_row(row);
    std::vector<float> lower_sum(row), diagonal_sum(row);
    for (size_t j = 0; j < row; j++)
        below[j] = distance(p[j], q[0]);
    for (int32_t k = 1; k <= m; k++) {
        const warp_point &qk = q[static_cast<size_t>(k)];
        const size_t base = static_cast<size_t>(k) * row;
        const float *const previous = cost + base - row;
        for (size_t j = 0; j < row; j++)
            here_row[j] = distance(p[j], qk);
        for (size_t j = 1; j < row; j++) {
            diagonal_sum[j] = static_cast<float>(previous[j - 1] + below[j - 1]);
            lower_sum[j] = static_cast<float>(previous[j] + below[j]);
        }
        float left = cost[base];  // the cell before, kept in a register
        for (size_t j = 1; j < row; j++) {
            const float z = diagonal_sum[j];
            const float x = static_cast<float>(left + here_row[j - 1]);
            const float y = lower_sum[j];
            // Chosen without branches: which move wins depends on the data
            // and would be mispredicted half the time.
            const bool insert = x < y && x < z;
            const bool remove = !insert && y < x && y < z;
            left = insert ? x : remove ? y : z;
            cost[base + j] = left;
            move[base + j] = static_cast<uint8_t>(insert ? warp_insert : remove ? warp_delete : warp_step);
        }
        below.swap(here_row);
    }
    path.length = cost[cells - 1];
    read_path(move, row, n, m, path);
    return 0;
}

void diagonal_deviation(const int32_t *a, const int32_t *b, int32_t pairs, int32_t n, int32_t m,
                        int32_t points, float *samples)
{
    const double w = 0.785398163;
    const double cw = cos(w), sw = sin(w);
    std::vector<double> along(static_cast<size_t>(std::max(pairs, 0)));
    std::vector<double> off(along.size());
    for (int32_t i = 0; i < pairs; i++) {
        const double u = a[i] / static_cast<double>(n - 1);
        const double v = b[i] / static_cast<double>(m - 1);
        along[static_cast<size_t>(i)] = cw * u + sw * v;
        off[static_cast<size_t>(i)] = -sw * u + cw * v;
    }
    size_t j = 0;  // samples grow along the diagonal, so the search only moves forward
    for (int32_t i = 0; i < points; i++) {
        if (pairs == 0) {
            samples[i] = 0;
            continue;
        }
        const double c = sqrt(2.0) * i / (points - 1);
        while (j < along.size() && along[j] < c)
            j++;
        double value;
        if (j == along.size()) {
            value = off.back();  // beyond the last pair
        } else {
            const size_t lo = j == 0 ? 0 : j - 1;
            const size_t hi = j == 0 ? std::min<size_t>(1, along.size() - 1) : j;
            const double span = along[hi] - along[lo];
            value = span == 0 ? off[hi] : off[lo] + (off[hi] - off[lo]) * (c - along[lo]) / span;
        }
        samples[i] = static_cast<float>(value);
    }
}

}  // namespace ril
