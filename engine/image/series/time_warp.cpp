// Time warping: cost table, path and diagonal deviation.
#include "image/series/time_warp.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace ril {
namespace {

// The move table of a long alignment runs to megabytes that are written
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

// Which of the three moves reaches a cell: x by insert (from the left), y by
// delete (from below), z by step (diagonal); every tie goes to the step. The
// cost is picked by its bits so that the choice compiles without branches:
// which move wins depends on the data and would be mispredicted half the time.
inline float choose(float x, float y, float z, uint8_t &code)
{
    const bool insert = (x < y) & (x < z);
    const bool remove = !insert & (y < x) & (y < z);
    code = static_cast<uint8_t>(warp_step + insert + 2 * remove);
    uint32_t bx, by, bz;
    memcpy(&bx, &x, sizeof bx);
    memcpy(&by, &y, sizeof by);
    memcpy(&bz, &z, sizeof bz);
    const uint32_t take_x = 0u - static_cast<uint32_t>(insert);
    const uint32_t take_y = 0u - static_cast<uint32_t>(remove);
    const uint32_t bits = (bx & take_x) | (by & take_y) | (bz & ~(take_x | take_y));
    float cost;
    memcpy(&cost, &bits, sizeof cost);
    return cost;
}

// Rows are filled in strips of strip_rows rows, each row one cell behind the
// row below it: the cells of one step lie on an anti-diagonal and do not
// wait on each other, so the rows run as independent chains instead of one
// long one.
constexpr size_t strip_rows = 4;

// One strip: costs holds rows + 1 rows of the cost table, the row below the
// strip first and the border cell of every row set; distances holds the
// distances of p to the q of each of those rows; move is the strip's first
// row of the move table. Every row is row long.
struct strip {
    float *costs;
    uint8_t *move;
    const double *distances;
    size_t row;
};

// Cell j of the strip's row r, from the table in memory.
void fill_cell(const strip &s, size_t r, size_t j)
{
    float *const below = s.costs + r * s.row;
    const double *const d = s.distances + r * s.row;
    const float z = static_cast<float>(below[j - 1] + d[j - 1]);
    const float y = static_cast<float>(below[j] + d[j]);
    const float x = static_cast<float>(below[s.row + j - 1] + d[s.row + j - 1]);
    below[s.row + j] = choose(x, y, z, s.move[r * s.row + j]);
}

// Step t reaches cell t - r of every row r that it lies inside.
void fill_steps(const strip &s, size_t rows, size_t first, size_t last)
{
    for (size_t t = first; t <= last; t++)
        for (size_t r = 0; r < rows && r < t; r++)
            if (t - r < s.row)
                fill_cell(s, r, t - r);
}

// The steps at which every row of a full strip lies inside the table, with
// each row's last two costs kept in registers rather than read back.
void fill_full_steps(const strip &s, size_t first, size_t last)
{
    double current[strip_rows], before[strip_rows];  // costs of cells t-r-1 and t-r-2 of row r
    for (size_t r = 0; r < strip_rows; r++) {
        const float *const here = s.costs + (r + 1) * s.row;
        current[r] = here[first - r - 1];
        before[r] = r + 2 <= first ? here[first - r - 2] : 0;
    }
    const float *const lowest = s.costs;
    for (size_t t = first; t <= last; t++) {
        // From the top row down, so each row still sees the row below as it
        // was one step earlier.
        for (size_t r = strip_rows; r-- > 0;) {
            const size_t j = t - r;
            const double *const d = s.distances + r * s.row;
            const double diagonal = r == 0 ? static_cast<double>(lowest[j - 1]) : before[r - 1];
            const double lower = r == 0 ? static_cast<double>(lowest[j]) : current[r - 1];
            const float z = static_cast<float>(diagonal + d[j - 1]);
            const float y = static_cast<float>(lower + d[j]);
            const float x = static_cast<float>(current[r] + d[s.row + j - 1]);
            const float cost = choose(x, y, z, s.move[r * s.row + j]);
            s.costs[(r + 1) * s.row + j] = cost;
            before[r] = current[r];
            current[r] = cost;
        }
    }
}

void fill_strip(const strip &s, size_t rows)
{
    const size_t n = s.row - 1;
    const size_t last = n + rows - 1;
    if (rows == strip_rows && n >= strip_rows) {
        fill_steps(s, rows, 1, strip_rows - 1);
        fill_full_steps(s, strip_rows, n);
        fill_steps(s, rows, n + 1, last);
    } else {
        fill_steps(s, rows, 1, last);
    }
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
    // The cell count is taken in 64 bits and checked, so a long pair of
    // series never wraps into a short allocation.
    if (row > SIZE_MAX / columns || row * columns > SIZE_MAX / 8)
        return ERR_NO_MEMORY;
    const size_t cells = row * columns;
    // The whole move table is kept for the path; of the costs only the rows
    // of the strip at work and the one below it.
    const table_block moves = large_block(cells);
    if (!moves)
        return ERR_NO_MEMORY;
    std::vector<float> costs(row * (strip_rows + 1));
    std::vector<double> distances(row * (strip_rows + 1));
    uint8_t *const move = static_cast<uint8_t *>(moves.get());

    costs[0] = 0;
    move[0] = warp_start;
    for (int32_t j = 1; j <= n; j++) {
        costs[static_cast<size_t>(j)] = static_cast<float>(distance(p[static_cast<size_t>(j - 1)], q[0]));
        move[static_cast<size_t>(j)] = warp_insert;
    }
    for (size_t j = 0; j < row; j++)
        distances[j] = distance(p[j], q[0]);
    for (size_t k0 = 1; k0 <= static_cast<size_t>(m); k0 += strip_rows) {
        const size_t rows = std::min(strip_rows, static_cast<size_t>(m) + 1 - k0);
        for (size_t r = 1; r <= rows; r++) {
            const size_t k = k0 + r - 1;
            costs[r * row] = static_cast<float>(distance(q[k - 1], p[0]));
            move[k * row] = warp_delete;
            double *const d = distances.data() + r * row;
            for (size_t j = 0; j < row; j++)
                d[j] = distance(p[j], q[k]);
        }
        fill_strip(strip{costs.data(), move + k0 * row, distances.data(), row}, rows);
        // The strip's top row is the next strip's row below.
        std::copy_n(costs.begin() + static_cast<ptrdiff_t>(rows * row), row, costs.begin());
        std::copy_n(distances.begin() + static_cast<ptrdiff_t>(rows * row), row, distances.begin());
    }
    path.length = costs[row - 1];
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
