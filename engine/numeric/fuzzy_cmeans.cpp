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

void fcm_centres(const float_matrix &x, const float_matrix &u, int records, int fields, int clusters, float m,
                 float_matrix &centres)
{
    // All clusters in one sweep over the records: x is read once, and each
    // cluster's sums still take the records in order. The sums are double:
    // a float sum of many values far from zero loses their digits.
    const size_t k = static_cast<size_t>(clusters), n = static_cast<size_t>(fields);
    std::vector<double> weights(k, 0.0), sums(k * n, 0.0);
    std::vector<double> w(k);
    for (int i = 0; i < records; i++) {
        for (size_t j = 0; j < k; j++)
            w[j] = membership_weight(u[static_cast<int>(j)][i], m);
        const float *__restrict xi = x[i];
        for (size_t j = 0; j < k; j++) {
            const double wj = w[j];
            weights[j] += wj;
            double *__restrict s = &sums[j * n];
            for (size_t f = 0; f < n; f++)
                s[f] += wj * xi[f];
        }
    }
    for (size_t j = 0; j < k; j++) {
        // No weight at all (every record sits on another centre): nothing moves it.
        if (!(weights[j] > 0.0))
            continue;
        for (size_t f = 0; f < n; f++)
            centres[static_cast<int>(j)][f] = static_cast<float>(sums[j * n + f] / weights[j]);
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

float fcm_memberships(const float_matrix &x, const float_matrix &centres, int records, int fields, int clusters,
                      float m, float e, float_matrix &u, fcm_work &work)
{
    centres_by_field(centres, clusters, fields, work.by_field);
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
    return static_cast<float>(objective);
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
