// Fuzzy c-means steps.
#include "numeric/fuzzy_cmeans.h"

#include <math.h>
#include <stddef.h>

#include "kernel/numbers/random.h"
#include "numeric/centre_distances.h"

namespace ril {
namespace {

// u^m; the common fuzzifiers 1 and 2 skip powf (same values).
inline float membership_weight(float u, float m)
{
    if (m == 1.0f)
        return u;
    if (m == 2.0f)
        return u * u;
    return powf(u, m);
}

// d^(-e); e = 1 (fuzzifier 2, or 0 taken as 1) is a plain division.
inline float inverse_power(float d, float e)
{
    return e == 1.0f ? 1.0f / d : powf(d, -e);
}

// Records go into float sums this many at a time, which are then added
// into double sums: every record's values less a shift near the data's
// middle, weighted by its memberships, are of the data's spread whatever
// its means, and a float sum of a block of them keeps them to a few parts
// in 10^6, where a float sum over all records of values far from zero
// would lose their digits.
constexpr int block_records = 64;

// The work of fcm_centres.
struct weighted_sums {
    const float_matrix &x, &u;
    int records;
    size_t fields, clusters;
    float m;
    const float *shift;          // fields
    double *weights, *sums;      // clusters; clusters x fields: the sums of u^m and of u^m (x - shift)
    float *w, *centred, *block;  // work: clusters; fields; clusters x fields
};

void add_weighted(float *__restrict out, const float *__restrict centred, float w, size_t n)
{
    for (size_t f = 0; f < n; f++)
        out[f] += w * centred[f];
}

// All clusters in one sweep over the records: x is read once, and each
// cluster's sums still take the records in order.
void add_weighted_records(const weighted_sums &a)
{
    const size_t k = a.clusters, n = a.fields;
    for (int first = 0; first < a.records; first += block_records) {
        const int last = first + block_records < a.records ? first + block_records : a.records;
        for (size_t c = 0; c < k * n; c++)
            a.block[c] = 0.0f;
        for (int i = first; i < last; i++) {
            for (size_t j = 0; j < k; j++) {
                a.w[j] = membership_weight(a.u[static_cast<int>(j)][i], a.m);
                a.weights[j] += a.w[j];
            }
            const float *xi = a.x[i];
            for (size_t f = 0; f < n; f++)
                a.centred[f] = xi[f] - a.shift[f];
            for (size_t j = 0; j < k; j++)
                add_weighted(a.block + j * n, a.centred, a.w[j], n);
        }
        for (size_t c = 0; c < k * n; c++)
            a.sums[c] += a.block[c];
    }
}

// The shift: the mean of the first block of records.
void middle_of(const float_matrix &x, int records, size_t fields, float *shift)
{
    const int count = records < block_records ? records : block_records;
    for (size_t f = 0; f < fields; f++) {
        double sum = 0.0;
        for (int i = 0; i < count; i++)
            sum += x[i][f];
        shift[f] = count > 0 ? static_cast<float>(sum / count) : 0.0f;
    }
}

}  // namespace

void draw_start_memberships(float_matrix &u, int clusters, int records)
{
    for (int i = 0; i < records; i++) {
        float sum = 0.0f;
        for (int j = 0; j < clusters; j++) {
            u[j][i] = static_cast<float>(next_random()) / 32768.0f;
            sum += u[j][i];
        }
        // Every draw 0 (possible with one cluster): the record is shared equally.
        for (int j = 0; j < clusters; j++)
            u[j][i] = sum > 0.0f ? u[j][i] / sum : 1.0f / static_cast<float>(clusters);
    }
}

std::vector<float> subtract_middle(float_matrix &x, int records, int fields)
{
    std::vector<double> sum(static_cast<size_t>(fields), 0.0);
    for (int i = 0; i < records; i++)
        for (int f = 0; f < fields; f++)
            sum[static_cast<size_t>(f)] += x[i][f];
    std::vector<float> middle(static_cast<size_t>(fields), 0.0f);
    for (int f = 0; f < fields && records > 0; f++)
        middle[static_cast<size_t>(f)] = static_cast<float>(sum[static_cast<size_t>(f)] / records);
    for (int i = 0; i < records; i++)
        for (int f = 0; f < fields; f++)
            x[i][f] -= middle[static_cast<size_t>(f)];
    return middle;
}

void fcm_centres(const float_matrix &x, const float_matrix &u, int records, int fields, int clusters, float m,
                 fcm_centre_table &centres)
{
    const size_t k = static_cast<size_t>(clusters), n = static_cast<size_t>(fields);
    std::vector<double> weights(k, 0.0), sums(k * n, 0.0);
    std::vector<float> shift(n), w(k), centred(n), block(k * n);
    middle_of(x, records, n, shift.data());
    const weighted_sums work{x, u, records, n, k, m, shift.data(), weights.data(), sums.data(),
                             w.data(), centred.data(), block.data()};
    add_weighted_records(work);
    for (size_t j = 0; j < k; j++) {
        // No weight at all (every record sits on another centre): nothing moves it.
        if (!(weights[j] > 0.0))
            continue;
        for (size_t f = 0; f < n; f++)
            centres[j * n + f] = shift[f] + sums[j * n + f] / weights[j];
    }
}

int make_fcm_work(fcm_work &work, int clusters, int records)
{
    work.distance = alloc_float_matrix(clusters, records);
    work.power = alloc_float_matrix(clusters, records);
    if (!work.distance || !work.power)
        return ERR_NO_MEMORY;
    work.sum.assign(static_cast<size_t>(records), 0.0f);
    work.coincides.assign(static_cast<size_t>(records), -1);
    return 0;
}

double fcm_memberships(const float_matrix &x, const fcm_centre_table &centres, int records, int fields,
                       int clusters, float m, float e, float_matrix &u, fcm_work &work)
{
    // The field-major copy of squared_distances; the records lie about the
    // origin (subtract_middle), so float centres keep the spread's digits.
    const size_t stride = padded_centres(clusters);
    work.by_field.assign(static_cast<size_t>(fields) * stride, 0.0f);
    for (size_t g = 0; g < static_cast<size_t>(clusters); g++)
        for (size_t f = 0; f < static_cast<size_t>(fields); f++)
            work.by_field[f * stride + g] = static_cast<float>(centres[g * static_cast<size_t>(fields) + f]);
    work.row.resize(padded_centres(clusters));
    for (int i = 0; i < records; i++) {
        squared_distances(x[i], work.by_field.data(), fields, clusters, work.row.data());
        for (int l = 0; l < clusters; l++) {
            const float d = work.row[static_cast<size_t>(l)];
            work.distance[l][i] = d;
            work.power[l][i] = inverse_power(d, e);
        }
    }
    // Per record, the sum over clusters in cluster order.
    for (int i = 0; i < records; i++) {
        work.sum[static_cast<size_t>(i)] = 0.0f;
        work.coincides[static_cast<size_t>(i)] = -1;
    }
    for (int l = 0; l < clusters; l++) {
        const float *dl = work.distance[l];
        const float *pl = work.power[l];
        for (int i = 0; i < records; i++) {
            work.sum[static_cast<size_t>(i)] += pl[i];
            if (dl[i] == 0.0f && work.coincides[static_cast<size_t>(i)] < 0)
                work.coincides[static_cast<size_t>(i)] = l;
        }
    }
    double objective = 0.0;
    for (int j = 0; j < clusters; j++) {
        const float *dj = work.distance[j];
        const float *pj = work.power[j];
        float *uj = u[j];
        for (int i = 0; i < records; i++) {
            const int32_t hit = work.coincides[static_cast<size_t>(i)];
            if (hit >= 0)
                uj[i] = hit == j ? 1.0f : 0.0f;
            else
                uj[i] = pj[i] / work.sum[static_cast<size_t>(i)];
            objective += static_cast<double>(membership_weight(uj[i], m)) * dj[i];
        }
    }
    return objective;
}

std::vector<int32_t> fcm_hard_clusters(const float_matrix &u, int clusters, int records)
{
    std::vector<int32_t> best(static_cast<size_t>(records), 0);
    for (int i = 0; i < records; i++) {
        for (int j = 1; j < clusters; j++) {
            if (u[j][i] > u[best[static_cast<size_t>(i)]][i])
                best[static_cast<size_t>(i)] = j;
        }
    }
    return best;
}

}  // namespace ril
