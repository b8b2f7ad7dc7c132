// Batch k-means.
#include "numeric/kmeans_clustering.h"

#include <math.h>
#include <stddef.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "kernel/platform/record_allocator.h"
#include "kernel/platform/simd_path.h"
#include "numeric/centre_distances.h"

namespace ril {
namespace {

// Every record's values into its centre's double sums, in record order.
__attribute__((always_inline)) inline void add_members(const float_matrix &x, const std::vector<int32_t> &cluster_of,
                                                       int fields, std::vector<double> &sums)
{
    const size_t n = static_cast<size_t>(fields);
    for (size_t i = 0; i < cluster_of.size(); i++) {
        const int32_t g = cluster_of[i];
        if (g < 0)
            continue;
        const float *__restrict record = x[static_cast<int>(i)];
        double *__restrict sum = &sums[static_cast<size_t>(g) * n];
        for (size_t f = 0; f < n; f++)
            sum[f] += record[f];
    }
}

// The same four doubles at a time (the same sums, bit for bit).
__attribute__((target("avx2"))) void add_members_avx2(const float_matrix &x, const std::vector<int32_t> &cluster_of,
                                                      int fields, std::vector<double> &sums)
{
    add_members(x, cluster_of, fields, sums);
}

bool same_record(const float *a, const float *b, int fields)
{
    for (int f = 0; f < fields; f++)
        if (!(a[f] == b[f]))
            return false;
    return true;
}

}  // namespace

void kmeans_start(const float_matrix &x, int records, int fields, int k, std::vector<int32_t> &cluster_of)
{
    cluster_of.assign(static_cast<size_t>(records), -1);
    std::vector<int> starts;
    for (int i = 0; i < records && static_cast<int>(starts.size()) < k; i++) {
        bool repeated = false;
        for (int s : starts)
            repeated = repeated || same_record(x[i], x[s], fields);
        if (!repeated)
            starts.push_back(i);
    }
    // Fewer distinct records than clusters: the first records not taken.
    for (int i = 0; i < records && static_cast<int>(starts.size()) < k; i++)
        if (std::find(starts.begin(), starts.end(), i) == starts.end())
            starts.push_back(i);
    for (size_t g = 0; g < starts.size(); g++)
        cluster_of[static_cast<size_t>(starts[g])] = static_cast<int32_t>(g);
}

void kmeans_centres(const float_matrix &x, const std::vector<int32_t> &cluster_of, int fields, int k,
                    float_matrix &centres)
{
    std::vector<int32_t> count(static_cast<size_t>(k), 0);
    for (int32_t g : cluster_of) {
        if (g >= 0)
            count[static_cast<size_t>(g)]++;
    }
    // Sums in double: a float sum of many values far from zero loses their
    // digits.
    std::vector<double> sums(static_cast<size_t>(k) * static_cast<size_t>(fields), 0.0);
    if (active_simd_path() == simd_path::scalar)
        add_members(x, cluster_of, fields, sums);
    else
        add_members_avx2(x, cluster_of, fields, sums);
    for (int g = 0; g < k; g++) {
        const int32_t members = count[static_cast<size_t>(g)];
        const double *sum = &sums[static_cast<size_t>(g) * static_cast<size_t>(fields)];
        for (int f = 0; f < fields; f++)
            centres[g][f] = members > 0 ? static_cast<float>(sum[f] / members) : 0.0f;
    }
}

int kmeans_assign(const float_matrix &x, const float_matrix &centres, int records, int fields, int k,
                  std::vector<int32_t> &cluster_of)
{
    std::vector<float> by_field;
    centres_by_field(centres, k, fields, by_field);
    std::vector<float> scratch(padded_centres(k));
    int changed = 0;
    for (int i = 0; i < records; i++) {
        const int32_t best = nearest_centre(x[i], by_field.data(), fields, k, scratch.data());
        if (cluster_of[static_cast<size_t>(i)] != best) {
            cluster_of[static_cast<size_t>(i)] = best;
            changed++;
        }
    }
    return changed;
}

namespace {

// Bounds on each record's exact distances that let a pass skip a record whose
// cluster cannot change (Hamerly's bounds): upper at least the distance to
// its own centre, lower at most the distance to any other. A skipped record
// is one whose full evaluation would answer its own centre: the bounds carry
// margins for every rounding of the float distances and their roots, so the
// labels, centres and pass count are exactly those of evaluating every record.
struct distance_bounds {
    // Large blocks: a run writes them in full, and a run again finds them mapped.
    std::vector<double, record_allocator<double>> upper, lower;
    double margin = 0;  // relative, for the float sums and roots

    distance_bounds(int records, int fields)
        : upper(static_cast<size_t>(records), INFINITY), lower(static_cast<size_t>(records), -INFINITY)
    {
        // A float sum of n squared differences is within about (n + 2) parts
        // in 2^24 of the exact one, its root within half that; the roots'
        // own rounding adds one more. Generous: only near-ties pay for it.
        margin = (fields + 8) * 0x1p-24 + 1e-9;
    }
    // Below this, float sums may have lost digits to underflow.
    static constexpr double slack = 1e-18;

    bool settled(int32_t i) const
    {
        const size_t r = static_cast<size_t>(i);
        return upper[r] * (1 + margin) + slack < lower[r] * (1 - margin);
    }

    void set(int32_t i, float nearest_square, float runner_up_square, int k)
    {
        const size_t r = static_cast<size_t>(i);
        upper[r] = std::isfinite(nearest_square) ? sqrt(static_cast<double>(nearest_square)) * (1 + margin) + slack
                                                 : INFINITY;
        if (k == 1)
            lower[r] = INFINITY;  // no other centre
        else
            lower[r] = std::isfinite(runner_up_square)
                           ? sqrt(static_cast<double>(runner_up_square)) * (1 - margin) - slack
                           : -INFINITY;
    }
};

// How far each centre moved, rounded up (NaN when a centre is not finite),
// the largest move and the largest but the one of the centre that made it.
void centre_moves(const float_matrix &before, const float_matrix &after, int k, int fields,
                  std::vector<double> &moves, double *largest, int *largest_centre, double *second)
{
    *largest = 0;
    *second = 0;
    *largest_centre = -1;
    for (int g = 0; g < k; g++) {
        double sum = 0;
        for (int f = 0; f < fields; f++) {
            const double d = static_cast<double>(after[g][f]) - static_cast<double>(before[g][f]);
            sum += d * d;
        }
        const double move = sqrt(sum) * (1 + 1e-9) + 1e-300;
        moves[static_cast<size_t>(g)] = move;
        if (!(move <= *largest)) {  // NaN sticks
            *second = *largest;
            *largest = move;
            *largest_centre = g;
        } else if (!(move <= *second)) {
            *second = move;
        }
    }
}

// How far the centres moved since the pass before: every record's bounds
// widen by them before its cluster is judged.
struct centre_shift {
    const std::vector<double> *moves = nullptr;  // null on the first pass: nothing moved
    double largest = 0, second = 0;
    int largest_centre = -1;
};

// One assignment pass, each record's bounds first widened by the centres'
// moves, over the records whose bounds then leave their cluster in doubt:
// one walk over the bounds rather than one to widen them and one to judge.
int assign_unsettled(const float_matrix &x, const float_matrix &centres, int records, int fields, int k,
                     std::vector<int32_t> &cluster_of, distance_bounds &bounds, const centre_shift &shift)
{
    std::vector<float> by_field;
    centres_by_field(centres, k, fields, by_field);
    std::vector<float> scratch(padded_centres(k));
    int changed = 0;
    for (int i = 0; i < records; i++) {
        const size_t r = static_cast<size_t>(i);
        const int32_t g = cluster_of[r];
        if (g >= 0) {
            if (shift.moves) {
                // Any other centre came at most the largest move of the others nearer.
                bounds.upper[r] += (*shift.moves)[static_cast<size_t>(g)];
                bounds.lower[r] -= g == shift.largest_centre ? shift.second : shift.largest;
            }
            if (bounds.settled(i))
                continue;
        }
        float nearest = 0, runner_up = 0;
        const int32_t best =
            nearest_centre_and_runner_up(x[i], by_field.data(), fields, k, scratch.data(), &nearest, &runner_up);
        bounds.set(i, nearest, runner_up, k);
        if (g != best) {
            cluster_of[r] = best;
            changed++;
        }
    }
    return changed;
}

// Squared distances between values this far apart overflow a float: the
// largest one a record can have to a centre (a mean of records) is at most
// the sum of the fields' squared ranges, and beyond this bound every
// distance is taken in double instead.
constexpr double float_distance_bound = 1e37;

bool distances_fit_floats(const float_matrix &x, int records, int fields)
{
    std::vector<float> lo(x[0], x[0] + fields), hi(lo);
    for (int i = 1; i < records; i++) {
        const float *record = x[i];
        for (int f = 0; f < fields; f++) {
            lo[static_cast<size_t>(f)] = std::min(lo[static_cast<size_t>(f)], record[f]);
            hi[static_cast<size_t>(f)] = std::max(hi[static_cast<size_t>(f)], record[f]);
        }
    }
    double squares = 0;
    for (int f = 0; f < fields; f++) {
        const double range = static_cast<double>(hi[static_cast<size_t>(f)]) - lo[static_cast<size_t>(f)];
        squares += range * range;
    }
    return squares <= float_distance_bound;
}

// The centre nearest to the record (the first among equals) with the
// squared distances in double.
int32_t nearest_centre_in_double(const float *record, const float_matrix &centres, int fields, int k)
{
    int32_t best = 0;
    double best_square = 0;
    for (int g = 0; g < k; g++) {
        double square = 0;
        for (int f = 0; f < fields; f++) {
            const double d = static_cast<double>(record[f]) - centres[g][f];
            square += d * d;
        }
        if (g == 0 || square < best_square) {
            best = g;
            best_square = square;
        }
    }
    return best;
}

// Passes over every record with the distances in double, for values whose
// float distances would overflow (and every centre tie at infinity).
int run_kmeans_in_double(const float_matrix &x, int records, int fields, int k, int max_passes,
                         std::vector<int32_t> &cluster_of, float_matrix &centres)
{
    int passes = 0;
    while (passes < max_passes) {
        passes++;
        kmeans_centres(x, cluster_of, fields, k, centres);
        int changed = 0;
        for (int i = 0; i < records; i++) {
            const int32_t best = nearest_centre_in_double(x[i], centres, fields, k);
            changed += cluster_of[static_cast<size_t>(i)] != best;
            cluster_of[static_cast<size_t>(i)] = best;
        }
        if (changed == 0)
            break;
    }
    return passes;
}

}  // namespace

int run_kmeans(const float_matrix &x, int records, int fields, int k, int max_passes,
               std::vector<int32_t> &cluster_of, float_matrix &centres)
{
    kmeans_start(x, records, fields, k, cluster_of);
    if (records > 0 && !distances_fit_floats(x, records, fields))
        return run_kmeans_in_double(x, records, fields, k, max_passes, cluster_of, centres);
    distance_bounds bounds(records, fields);
    float_matrix previous = alloc_float_matrix(k, fields);
    if (!previous)
        throw std::bad_alloc();
    std::vector<double> moves(static_cast<size_t>(k));
    int passes = 0;
    while (passes < max_passes) {
        passes++;
        kmeans_centres(x, cluster_of, fields, k, centres);
        centre_shift shift;
        if (passes > 1) {
            centre_moves(previous, centres, k, fields, moves, &shift.largest, &shift.largest_centre, &shift.second);
            shift.moves = &moves;
        }
        for (int g = 0; g < k; g++)
            for (int f = 0; f < fields; f++)
                previous[g][f] = centres[g][f];
        if (assign_unsettled(x, centres, records, fields, k, cluster_of, bounds, shift) == 0)
            break;
    }
    free_float_matrix(previous);
    return passes;
}

}  // namespace ril
