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
#include <limits>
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
        } else if (code == warp_delete) {
            k--;
            path.deletes++;
        } else {
            break;  // a border cell: no path enters one
        }
    }
    std::reverse(path.moves.begin(), path.moves.end());
    std::reverse(path.a.begin(), path.a.end());
    std::reverse(path.b.begin(), path.b.end());
}

// Which of the three cells before a cell its path comes from: x by insert
// (from the left), y by delete (from below), z by step (diagonal); every tie
// goes to the step. The cost is picked by its bits so that the choice
// compiles without branches: which move wins depends on the data and would
// be mispredicted half the time.
inline double choose(double x, double y, double z, uint8_t &code)
{
    const bool insert = (x < y) & (x < z);
    const bool remove = !insert & (y < x) & (y < z);
    code = static_cast<uint8_t>(warp_step + insert + 2 * remove);
    uint64_t bx, by, bz;
    memcpy(&bx, &x, sizeof bx);
    memcpy(&by, &y, sizeof by);
    memcpy(&bz, &z, sizeof bz);
    const uint64_t take_x = 0u - static_cast<uint64_t>(insert);
    const uint64_t take_y = 0u - static_cast<uint64_t>(remove);
    const uint64_t bits = (bx & take_x) | (by & take_y) | (bz & ~(take_x | take_y));
    double cost;
    memcpy(&cost, &bits, sizeof cost);
    return cost;
}

// Rows are filled in strips of strip_rows rows, each row one cell behind the
// row below it: the cells of one step lie on an anti-diagonal and do not
// wait on each other, so the rows run as independent chains instead of one
// long one.
constexpr size_t strip_rows = 4;

// One strip of rows k0 ... : costs holds the row below the strip (k0 - 1),
// then the strip's rows, each with its border cell set; distances holds for
// the strip's row i the distances d(p[j - 1], q[k0 + i - 1]) at j; move is
// the strip's first row of the move table. Every row is row long.
struct strip {
    double *costs;
    uint8_t *move;
    const double *distances;
    size_t row;
};

// Cell j of the strip's row i, from the table in memory.
void fill_cell(const strip &s, size_t i, size_t j)
{
    double *const below = s.costs + i * s.row;
    double *const here = below + s.row;
    here[j] = s.distances[i * s.row + j] + choose(here[j - 1], below[j], below[j - 1], s.move[i * s.row + j]);
}

// Step t reaches cell t - i of every row i that it lies inside.
void fill_steps(const strip &s, size_t rows, size_t first, size_t last)
{
    for (size_t t = first; t <= last; t++)
        for (size_t i = 0; i < rows && i < t; i++)
            if (t - i < s.row)
                fill_cell(s, i, t - i);
}

// The steps at which every row of a full strip lies inside the table, with
// each row's last two costs kept in registers rather than read back.
void fill_full_steps(const strip &s, size_t first, size_t last)
{
    double current[strip_rows], before[strip_rows];  // costs of cells t-i-1 and t-i-2 of row i
    for (size_t i = 0; i < strip_rows; i++) {
        const double *const here = s.costs + (i + 1) * s.row;
        current[i] = here[first - i - 1];
        before[i] = i + 2 <= first ? here[first - i - 2] : 0;
    }
    const double *const lowest = s.costs;
    for (size_t t = first; t <= last; t++) {
        // From the top row down, so each row still sees the row below as it
        // was one step earlier.
        for (size_t i = strip_rows; i-- > 0;) {
            const size_t j = t - i;
            const double diagonal = i == 0 ? lowest[j - 1] : before[i - 1];
            const double lower = i == 0 ? lowest[j] : current[i - 1];
            const double cost = s.distances[i * s.row + j] + choose(current[i], lower, diagonal, s.move[i * s.row + j]);
            s.costs[(i + 1) * s.row + j] = cost;
            before[i] = current[i];
            current[i] = cost;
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
        out.resize(static_cast<size_t>(count));
        const double last = count - 1;
        for (int32_t i = 0; i < count; i++)
            out[static_cast<size_t>(i)] = {i / last, (v[i] - lo) / range};
    };
    scale(a, n, p);
    scale(b, m, q);
    return 0;
}

void curve_points(const float *x, const float *y, int32_t n, warp_points &p)
{
    p.resize(static_cast<size_t>(std::max(n, 0)));
    for (int32_t i = 0; i < n; i++)
        p[static_cast<size_t>(i)] = {x[i], y[i]};
}

int align_points(const warp_points &p, const warp_points &q, warp_path &path)
{
    path = warp_path{};
    const int32_t n = static_cast<int32_t>(p.size());
    const int32_t m = static_cast<int32_t>(q.size());
    if (n < 1 || m < 1)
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
    std::vector<double> costs(row * (strip_rows + 1));
    std::vector<double> distances(row * strip_rows);
    uint8_t *const move = static_cast<uint8_t *>(moves.get());

    // A path starts at (0, 0) and takes a pair at every cell it enters; the
    // border cells beyond (0, 0) pair a point with none and are never
    // entered.
    const double never = std::numeric_limits<double>::infinity();
    costs[0] = 0;
    std::fill(costs.begin() + 1, costs.begin() + static_cast<ptrdiff_t>(row), never);
    memset(move, warp_start, row);
    for (size_t k0 = 1; k0 <= static_cast<size_t>(m); k0 += strip_rows) {
        const size_t rows = std::min(strip_rows, static_cast<size_t>(m) + 1 - k0);
        for (size_t i = 0; i < rows; i++) {
            const size_t k = k0 + i;
            costs[(i + 1) * row] = never;
            move[k * row] = warp_start;
            double *const d = distances.data() + i * row;
            for (size_t j = 1; j < row; j++)
                d[j] = distance(p[j - 1], q[k - 1]);
        }
        fill_strip(strip{costs.data(), move + k0 * row, distances.data(), row}, rows);
        // The strip's top row is the next strip's row below.
        std::copy_n(costs.begin() + static_cast<ptrdiff_t>(rows * row), row, costs.begin());
    }
    path.length = static_cast<float>(costs[row - 1]);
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
